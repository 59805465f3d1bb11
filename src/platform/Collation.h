#pragma once
// Japanese dictionary order (あいうえお順): kana by the gojūon, voiced after plain, small with
// large. The build picks the implementation: ICU's "ja" collation on the desktop (icu/), the
// browser's Intl.Collator("ja") under WebAssembly (intl/); both use CLDR's Japanese rules.
#include <string_view>

namespace mojimori {

// Negative when a comes before b, zero when they sort alike, positive after.
int CompareJapanese(std::u16string_view a, std::u16string_view b);

}  // namespace mojimori
