#include "model/Furigana.h"

#include "model/Game.h"
#include "model/JukugoTable.h"

namespace mojimori {
namespace {

// One line per row. Every kanji of a meaning that is not among the school kanji has its
// reading here; so do the words of school kanji read in a way taught only after primary
// school (仲人, 己 as おのれ, 敵 as かたき, 訪れる, 善し悪し). Rewording a meaning means
// reviewing its line.
constexpr Furigana kFurigana[] = {
    {3, u"咲", u"さ"},
    {4, u"飾", u"かざ"},
    {6, u"尽", u"つ"}, {6, u"賢", u"がしこ"},
    {7, u"違", u"ちが"},
    {10, u"双方", u"そうほう"}, {10, u"優劣", u"ゆうれつ"},
    {11, u"乏", u"とぼ"}, {11, u"劣", u"おと"},
    {12, u"普通", u"ふつう"}, {12, u"奇抜", u"きばつ"},
    {13, u"結婚", u"けっこん"}, {13, u"縁", u"えん"}, {13, u"仲人", u"なこうど"},
    {14, u"執着", u"しゅうちゃく"},
    {15, u"遂", u"と"},
    {16, u"冷酷", u"れいこく"},
    {17, u"慌", u"あわ"},
    {18, u"伴", u"ともな"},
    {22, u"山奥", u"やまおく"},
    {25, u"辞儀", u"じぎ"}, {25, u"頼", u"たの"}, {25, u"込", u"こ"},
    {26, u"愛想", u"あいそ"},
    {27, u"閉", u"と"},
    {30, u"跡形", u"あとかた"},
    {31, u"離", u"はな"},
    {32, u"互", u"たが"},
    {38, u"到底", u"とうてい"},
    {39, u"誘惑", u"ゆうわく"},
    {40, u"互", u"たが"},
    {41, u"込", u"こ"},
    {42, u"互", u"たが"}, {42, u"励", u"はげ"}, {42, u"競", u"きそ"},
    {43, u"訪", u"おとず"},
    {44, u"到達", u"とうたつ"},
    {46, u"己", u"おのれ"},
    {47, u"肝心", u"かんじん"},
    {49, u"怪", u"あや"},
    {51, u"援助", u"えんじょ"},
    {53, u"根拠", u"こんきょ"}, {53, u"離", u"ばな"},
    {55, u"押", u"お"},
    {60, u"脇道", u"わきみち"}, {60, u"戻", u"もど"},
    {69, u"衰", u"おとろ"},
    {71, u"詰", u"つ"}, {71, u"逃", u"のが"},
    {72, u"貫", u"つらぬ"},
    {76, u"繰", u"く"},
    {77, u"極", u"きわ"},
    {78, u"事柄", u"ことがら"}, {78, u"互", u"たが"}, {78, u"矛盾", u"むじゅん"},
    {81, u"泊", u"と"},
    {86, u"途中", u"とちゅう"},
    {87, u"黙", u"だま"}, {87, u"遂", u"と"},
    {90, u"頼", u"たよ"},
    {91, u"稲妻", u"いなずま"},
    {94, u"伏", u"ふ"}, {94, u"恐", u"おそ"},
    {100, u"江戸", u"えど"},
    {101, u"柄", u"え"},
    {102, u"違", u"ちが"},
    {105, u"状況", u"じょうきょう"},
    {108, u"一致", u"いっち"},
    {109, u"生涯", u"しょうがい"},
    {111, u"遂", u"と"},
    {112, u"捕", u"と"},
    {114, u"善", u"よ"}, {114, u"悪", u"あ"},
    {115, u"状況", u"じょうきょう"},
    {117, u"生涯", u"しょうがい"},
    {118, u"獲物", u"えもの"},
    {119, u"剣", u"けん"}, {119, u"振", u"ふ"},
    {122, u"連絡", u"れんらく"}, {122, u"途絶", u"とだ"},
    {123, u"刃物", u"はもの"},
    {124, u"添", u"そ"}, {124, u"眠", u"ねむ"}, {124, u"契", u"ちぎ"},
    {125, u"敵", u"かたき"}, {125, u"討", u"う"}, {125, u"耐", u"た"},
    {126, u"励", u"はげ"},
    {128, u"境遇", u"きょうぐう"}, {128, u"悩", u"なや"},
    {129, u"瀬戸際", u"せとぎわ"},
    {132, u"互", u"たが"}, {132, u"尽", u"つ"}, {132, u"渡", u"わた"},
    {133, u"跳", u"は"},
    {135, u"知恵", u"ちえ"},
    {140, u"懸命", u"けんめい"},
    {141, u"虎", u"とら"}, {141, u"獲物", u"えもの"},
    {143, u"経", u"へ"},
    {145, u"込", u"こ"},
    {146, u"恵", u"めぐ"},
    {148, u"己", u"おのれ"},
    {149, u"繰", u"く"},
    {150, u"違", u"ちが"},
    {153, u"珍", u"めずら"}, {153, u"驚", u"おどろ"},
    {158, u"怒", u"いか"}, {158, u"慎", u"つつし"},
    {159, u"与", u"あた"},
    {160, u"妖怪", u"ようかい"},
    {162, u"鍛", u"きた"}, {162, u"抜", u"ぬ"},
    {166, u"一斉", u"いっせい"}, {166, u"咲", u"さ"},
    {168, u"憎", u"にく"},
    {169, u"悠々自適", u"ゆうゆうじてき"},
};

}  // namespace

std::span<const Furigana> BuiltInFurigana() { return kFurigana; }

std::vector<RubySpan> PlaceFurigana(int row, std::u16string_view meaning) {
  std::vector<RubySpan> spans;
  std::size_t from = 0;
  for (const Furigana& f : kFurigana) {
    if (f.Row != row) continue;
    const std::size_t at = meaning.find(f.Base, from);
    if (at == std::u16string_view::npos) continue;
    spans.push_back({at, f.Base.size(), std::u16string(f.Ruby)});
    from = at + f.Base.size();
  }
  return spans;
}

std::vector<RubySpan> MeaningFurigana(std::u16string_view jukugo, std::u16string_view meaning) {
  for (int i = 0; i < kBuiltInCount; ++i) {
    const BuiltInIdiom& row = kBuiltInIdioms[static_cast<std::size_t>(i)];
    if (row.Jukugo == jukugo && row.Imi == meaning) return PlaceFurigana(i, meaning);
  }
  return {};
}

std::vector<RubySpan> HintFurigana(const GameState& state) {
  if (!state.ImiShown || state.ImiText.empty() || state.CurJukugo < 0) return {};
  const auto k = static_cast<std::size_t>(state.CurJukugo);
  if (k < state.Jukugo.size()) return MeaningFurigana(state.Jukugo[k], state.ImiText);
  if (k - state.Jukugo.size() < state.TuikaJukugo.size())
    return MeaningFurigana(state.TuikaJukugo[k - state.Jukugo.size()], state.ImiText);
  return {};
}

}  // namespace mojimori
