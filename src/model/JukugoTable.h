#pragma once
#include <array>
#include <string_view>
namespace mojimori {
struct BuiltInIdiom { std::u16string_view Jukugo; std::u16string_view Imi; std::u16string_view Yomi; };
inline constexpr int kBuiltInCount = 170;
// The game's own 170 idioms, in index order.
extern const std::array<BuiltInIdiom, kBuiltInCount> kBuiltInIdioms;
}
