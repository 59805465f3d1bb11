// Judging a full answer row, and the end of a round: stage clear, game clear with the record
// file, or a failed attempt.
#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>

#include "model/Game.h"
#include "model/Messages.h"
#include "persist/RecordCodec.h"
#include "platform/SafeFile.h"

namespace mojimori {

bool Game::WriteRecordFile() {
  // A finished game leaves nothing to resume, only the high score.
  PutRecordInt(SaveRecord, rec::kStage, 0);
  PutRecordInt(SaveRecord, rec::kHighScore, HighScore);

  const std::string bytes(SaveRecord.begin(), SaveRecord.end());
  std::error_code ec;
  std::filesystem::create_directories(Paths().DataDir, ec);  // a failure shows up in the write
  if (WriteFileAtomically(RecordFile(Paths().DataDir), bytes)) return true;
  // The game goes on; only the player's record is lost, and the player should know that.
  platform().ShowMessage(u"記録ファイルを保存できませんでした。");
  return false;
}

void Game::JudgeAnswer() {
  // Only an open attempt takes an answer; an attempt ends once.
  if (phase_ != Phase::Playing) return;
  std::u16string answer;
  for (const std::u16string& moji : Kaitoran) answer += moji;
  // Any of the six counts, also one answered before in this round.
  const bool correct = std::find(Mondai.begin(), Mondai.end(), answer) != Mondai.end();

  if (correct) {
    PlayWave("seikai.wav");
    ++SeikaiCount;
    ShowSeikaiCount();
    form.LblSeikaiHantei.Caption = u"○";
    // The hint followed the row up to its fourth character, so CurJukugo is the idiom spelled.
    if (IsIdiomIndex(CurJukugo)) {
      YomiText = IdiomReading(CurJukugo);
      YomiShown = true;
    }
    Score += 100;
    Tell(PlayEventKind::Answered, {answer});
  } else {
    PlayWave("buzz02.wav");
    form.LblSeikaiHantei.Caption = u"×";
    // Only an idiom the player was shown a hint for is revealed.
    if (ImiShown && IsIdiomIndex(CurJukugo)) {
      SeikaiText = IdiomText(CurJukugo) + u"(" + IdiomReading(CurJukugo) + u")";
      SeikaiShown = true;
    }
    Tell(PlayEventKind::AnsweredWrongly,
         {answer, ImiShown && IsIdiomIndex(CurJukugo) ? IdiomText(CurJukugo) : u""});
    // The third wrong answer ends the attempt at once, unless it is the sixth answer, which
    // the end of the round judges.
    if (KaitoCount < 5 && KaitoCount - SeikaiCount >= 2) FailStage();
  }
  form.LblSeikaiHantei.Visible = true;
  ShowScore();

  ++KaitoCount;
  if (KaitoCount == 6) {
    if (SeikaiCount < 4) {
      FailStage();
    } else {
      Tell({PlayEventKind::AttemptEnded, {}, AttemptEnding::Cleared});
      const bool perfect = SeikaiCount == 6 && Life == CurLifeMax();
      if (perfect) {
        Score += kPerfectBonus;
        ShowScore();
      }
      if (TimeLimitOn) {
        Score += TimeLeft / 10;
        ShowScore();
      }
      if (Stage < 5) {
        ChangePhase(Phase::Cleared, {.perfect = perfect});
      } else {
        if (Score > HighScore) {
          HighScore = Score;
          SeikaiText = u"記録更新！！";
          YomiShown = false;
          SeikaiShown = true;
          Blinking = true;
        }
        ChangePhase(Phase::GameCleared);
        WriteRecordFile();
      }
    }
  }
  KaitoPos = 0;
  DrawFacts();
}

}  // namespace mojimori
