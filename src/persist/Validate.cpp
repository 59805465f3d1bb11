#include <algorithm>

#include "model/Game.h"
#include "persist/RecordCheck.h"

namespace mojimori {
namespace {

bool In(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }
bool Flag(std::uint8_t b) { return b <= 1; }

std::string CheckBoard(const RecordFields& f) {
  // Counts per (slot, position): characters still on the board and characters as dealt.
  int now[6][5] = {};
  int dealt[6][5] = {};
  int startLeaves = 0;
  for (int i = 0; i < 25; ++i) {
    const std::int32_t j = f.JukugoNo[i], m = f.MojiNo[i];
    const std::int32_t oj = f.OrgJukugoNo[i], om = f.OrgMojiNo[i];
    if (!In(j, -1, 5) || !In(oj, -1, 5)) return "slot out of range at leaf " + std::to_string(i);
    if (oj == -1) {
      ++startLeaves;
      if (i != f.StartRow * 5 + f.StartCol) return "empty dealt leaf is not the start leaf";
    } else {
      if (!In(om, 1, 4)) return "dealt position out of range at leaf " + std::to_string(i);
      ++dealt[oj][om];
    }
    if (j != -1) {
      // A character on the board is the one dealt there: eating only ever empties leaves.
      if (j != oj || m != om) return "character differs from the deal at leaf " + std::to_string(i);
      ++now[j][m];
    }
  }
  if (startLeaves != 1) return "not exactly one start leaf";
  for (int s = 0; s < 6; ++s)
    for (int p = 1; p <= 4; ++p) {
      if (dealt[s][p] != 1) return "a dealt character is missing or doubled";
      if (now[s][p] > 1) return "a character lies on two leaves";
    }
  return {};
}

}  // namespace

std::string CheckResumeTexts(const RecordFields& f, const RoundTexts& round, const ResumeTexts& t) {
  auto dealt = [&](int leaf) -> const std::u16string& {
    return round.Moji[f.OrgJukugoNo[leaf]][f.OrgMojiNo[leaf] - 1];
  };
  // The characters eaten in this round: their leaves are empty now. (A demonstration shows
  // the dealt board again but keeps these leaves empty in the record.)
  std::vector<std::u16string> eaten;
  for (int i = 0; i < 25; ++i)
    if (f.JukugoNo[i] == -1 && f.OrgJukugoNo[i] != -1) eaten.push_back(dealt(i));

  const int pos = f.KaitoPos;
  const auto& row = t.Kaitoran;
  const bool tentative = f.KaitoFixed[pos] == 0;
  // Right after a judged answer the row still shows its four fixed characters.
  const bool judged = pos == 0 && !tentative &&
                      std::none_of(row.begin(), row.end(), [](const auto& s) { return s.empty(); });
  const int fixedCount = judged ? 4 : pos;
  for (int i = 0; i < 4; ++i) {
    if (i < fixedCount) {
      // Each fixed character was eaten, so it is one of the eaten ones, each used once.
      const auto it = std::find(eaten.begin(), eaten.end(), row[i]);
      if (it == eaten.end()) return "fixed answer slot " + std::to_string(i) + " is not an eaten character";
      eaten.erase(it);
    } else if (i == pos && tentative) {
      const int leaf = f.CurRow * 5 + f.CurCol;
      const bool onCharacter = f.OrgJukugoNo[leaf] != -1;
      if (!row[i].empty() && !(onCharacter && row[i] == dealt(leaf)))
        return "tentative slot is not the character under the crawler";
    } else if (!row[i].empty()) {
      return "answer slot " + std::to_string(i) + " holds a character it cannot have";
    }
  }

  if (!t.LblImi.empty() && row[0].empty()) return "a hint without an answer row";
  return {};
}

// A demonstration counts its answers in SeikaiCount alone, so SeikaiCount may exceed
// KaitoCount in a saved game; both are only range-checked. The time left is only held to the
// longest limit: it is never an index, and a stage may carry a clock from another one (the
// limit switched off in a timed stage and on again at the next start's title).
std::string CheckRecordGame(const RecordFields& f, const std::array<int, 6>& lifeMax,
                            const std::array<int, 6>& timeLimit) {
  if (!In(f.Stage, 1, 5)) return "stage";
  if (!Flag(f.Playing) || !Flag(f.StageClear) || !Flag(f.StageFailed) || !Flag(f.TimeLimitOn))
    return "flag byte";
  if (!In(f.CurRow, 0, 4) || !In(f.CurCol, 0, 4)) return "crawler position";
  if (!In(f.StartRow, 0, 4) || !In(f.StartCol, 0, 4)) return "start leaf";
  if (!In(f.Facing, 0, 1)) return "facing";
  if (!In(f.KaitoPos, 0, 3)) return "answer slot";
  for (std::int32_t k : f.KaitoFixed)
    if (!In(k, 0, 1)) return "answer slot state";
  if (!In(f.KaitoCount, 0, 6)) return "answers";
  if (!In(f.SeikaiCount, 0, 6)) return "correct answers";
  if (!In(f.Life, -1, lifeMax[f.Stage])) return "lives";
  const int maxTime = *std::max_element(timeLimit.begin() + 1, timeLimit.end());
  if (!In(f.TimeLeft, 0, maxTime)) return "time left";
  if (f.Score < 0 || f.StageStartScore < 0 || f.RetryCount < 0) return "score or retries";
  // Room for the points the rest of the game can add: the stage entered with at most what
  // leaves each remaining stage its most, this attempt at most one stage's most above that.
  // Every save of the game keeps to this, and the score never passes kMaxScore in play.
  if (f.StageStartScore > kMaxScore - (6 - f.Stage) * kMostStageGain ||
      f.Score > f.StageStartScore + kMostStageGain)
    return "score beyond what play can reach";
  // A failure counts one retry more than the stage allows at most; Shift then starts over.
  if (f.RetryCount > lifeMax[f.Stage] + 1) return "retries";
  if (f.CurJukugo < -1) return "meaning shown";
  // A built-in idiom's meaning is only ever shown for an idiom of the round; the judge takes
  // the reading of the correct answer from it.
  if (f.CurJukugo >= 0 && f.CurJukugo < 170 &&
      std::find(f.MondaiIndex.begin(), f.MondaiIndex.end(), f.CurJukugo) == f.MondaiIndex.end())
    return "meaning shown is not of the round";
  // Only the slot receiving the next character can be tentative (grey).
  for (int i = 0; i < 4; ++i)
    if (i != f.KaitoPos && f.KaitoFixed[i] == 0) return "tentative slot other than the current";

  int used = 0;
  for (std::uint8_t u : f.JukugoUsed) {
    if (!Flag(u)) return "dealt flag byte";
    used += u;
  }
  if (f.JukugoUsedCount != used) return "dealt count";
  for (int s = 0; s < 6; ++s) {
    const std::int32_t idx = f.MondaiIndex[s];
    if (idx < 0) return "idiom index";
    if (idx >= 170) continue;  // an added idiom, found again by its text
    if (!f.JukugoUsed[idx]) return "dealt idiom not marked as dealt";
    for (int t = 0; t < s; ++t)
      if (f.MondaiIndex[t] == idx) return "idiom dealt twice";
  }
  return CheckBoard(f);
}

}  // namespace mojimori
