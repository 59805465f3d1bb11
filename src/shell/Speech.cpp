#include "shell/Speech.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace mojimori {
namespace {

constexpr std::u16string_view kEmptyLeaf = u"空き";

bool IsSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00a0' || c == u'\u1680' ||
         (c >= u'\u2000' && c <= u'\u200a') || c == u'\u2028' || c == u'\u2029' ||
         c == u'\u202f' || c == u'\u205f' || c == u'\u3000' || c == u'\ufeff';
}

// A text as one line to be read: its line breaks and the spaces around it left out.
std::u16string Plain(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text)
    if (c != u'\r' && c != u'\n') out += c;
  const auto first = std::find_if_not(out.begin(), out.end(), IsSpace);
  const auto last = std::find_if_not(out.rbegin(), out.rend(), IsSpace).base();
  return first < last ? std::u16string(first, last) : std::u16string();
}

std::u16string Joined(const std::vector<std::u16string>& parts) {
  std::u16string out;
  for (const std::u16string& p : parts) out += (out.empty() ? u"" : u"。") + p;
  return out;
}

std::u16string Place(int leaf) {
  return ToU16(leaf / 5 + 1) + u"行" + ToU16(leaf % 5 + 1) + u"列";
}

// ニョロ's leaf, -1 while it is not shown (after the last life was lost).
int NyoroLeaf(const GameState& s) {
  if (!s.form.ImgNyoro.Visible || s.CurRow < 0 || s.CurRow > 4 || s.CurCol < 0 || s.CurCol > 4)
    return -1;
  return s.CurRow * 5 + s.CurCol;
}

const std::u16string& Moji(const GameState& s, int leaf) { return s.Map[leaf / 5][leaf % 5].Moji; }

// The character the board shows on the leaf ("" for none, and while a pause hides them).
std::u16string Shown(const GameState& s, int leaf) {
  return s.form.LblMoji[leaf].Visible ? Plain(Moji(s, leaf)) : std::u16string();
}

std::u16string OrEmpty(std::u16string moji) {
  return moji.empty() ? std::u16string(kEmptyLeaf) : moji;
}

std::u16string AnswerRow(const GameState& s) {
  std::u16string row;
  for (int i = 0; i < 4; ++i)
    if (s.form.LblKaito[i].Visible) row += Plain(s.Kaitoran[i]);
  return row;
}

std::u16string Life(const GameState& s) { return ToU16(std::max(s.Life, 0)); }

std::u16string LabelText(const Label& label) {
  return label.Visible ? Plain(label.Caption) : std::u16string();
}

std::u16string Hint(const GameState& s) { return s.ImiShown ? Plain(s.ImiText) : std::u16string(); }

}  // namespace

LeafCells Speech::Cells() const {
  const GameState& s = game_.state();
  LeafCells cells;
  cells.Nyoro = NyoroLeaf(s);
  for (int leaf = 0; leaf < kLeafCount; ++leaf)
    cells.Names[leaf] = Place(leaf) + u" " + OrEmpty(Shown(s, leaf)) +
                        (leaf == cells.Nyoro ? u" ニョロ" : u"");
  return cells;
}

std::u16string Speech::News() {
  const GameState& s = game_.state();
  std::vector<std::u16string> said;
  // A text newly shown (also the same text shown again after it was hidden).
  const auto changed = [](std::u16string& was, const std::u16string& now) {
    const bool fresh = !now.empty() && now != was;
    was = now;
    return fresh;
  };

  const int leaf = NyoroLeaf(s);
  if (leaf >= 0) {
    const std::u16string& under = Moji(s, leaf);
    if (leaf != nyoro_) {
      said.push_back(Place(leaf) + u" " + OrEmpty(Shown(s, leaf)));
    } else if (!under_.empty() && under.empty() &&
               std::any_of(s.Kaitoran.begin(), s.Kaitoran.end(),
                           [](const std::u16string& k) { return !k.empty(); })) {
      // Eaten where ニョロ stands: the character left its leaf for the answer row (a new deal
      // empties the row as well, and is no meal).
      said.push_back(under_ + u"を食べました。答え " + AnswerRow(s));
    }
    nyoro_ = leaf;
    under_ = under;
  }

  if (changed(bubble_, LabelText(s.form.LblMsg))) said.push_back(bubble_);
  const std::u16string judgement = LabelText(s.form.LblSeikaiHantei);
  if (changed(judgement_, judgement))
    said.push_back(judgement == u"○"   ? u"○ 正解"
                   : judgement == u"×" ? u"× 不正解"
                                        : judgement);
  if (changed(reading_, s.YomiShown ? Plain(s.YomiText) : std::u16string()))
    said.push_back(judgement == u"○" ? AnswerRow(s) + u" " + reading_ : reading_);
  // The line under the row tells the right idiom after a wrong answer, or a new record, which
  // blinks: told once, as it stands.
  if (changed(right_, s.SeikaiShown || s.Blinking ? Plain(s.SeikaiText) : std::u16string()))
    said.push_back(s.Blinking ? right_ : u"正しくは " + right_);
  if (changed(hint_, Hint(s))) said.push_back(u"ヒント " + hint_);
  const std::u16string life = Life(s);
  if (!life_.empty() && life != life_) said.push_back(u"ライフ " + life);
  life_ = life;
  return Joined(said);
}

std::u16string Speech::Whole() const {
  const GameState& s = game_.state();
  std::vector<std::u16string> parts;
  if (std::u16string stage = LabelText(s.form.LblStage); !stage.empty()) parts.push_back(stage);
  parts.push_back(u"得点 " + ToU16(s.Score));
  parts.push_back(u"ライフ " + Life(s));
  if (s.form.LblTimeLimit.Visible) {
    const int seconds = s.TimeLeft / 10 % 60;
    parts.push_back(u"残り時間 " + ToU16(s.TimeLeft / 600) + u"分" +
                    (seconds >= 0 && seconds < 10 ? u"0" : u"") + ToU16(seconds) + u"秒");
  }
  if (std::u16string count = LabelText(s.form.LblSeikaiCount); !count.empty())
    parts.push_back(count);
  if (const int leaf = NyoroLeaf(s); leaf >= 0)
    parts.push_back(u"ニョロ " + Place(leaf) + u" " + OrEmpty(Shown(s, leaf)));
  const std::u16string row = AnswerRow(s);
  parts.push_back(row.empty() ? u"答え なし" : u"答え " + row);
  if (std::u16string hint = Hint(s); !hint.empty()) parts.push_back(u"ヒント " + hint);
  return Joined(parts);
}

}  // namespace mojimori
