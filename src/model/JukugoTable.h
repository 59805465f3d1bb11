#pragma once
#include <array>
#include <string_view>
namespace mojimori {
struct BuiltInIdiom { std::u16string_view Jukugo; std::u16string_view Imi; std::u16string_view Yomi; };
inline constexpr int kBuiltInCount = 170;
// The game's own 170 idioms, in index order.
extern const std::array<BuiltInIdiom, kBuiltInCount> kBuiltInIdioms;

// Meanings an earlier version of the game gave some rows. A game saved then keeps the hint
// on show as text, so resuming it must still know them.
struct FormerImi { int Row; std::u16string_view Imi; };
extern const std::array<FormerImi, 7> kFormerImi;
}
