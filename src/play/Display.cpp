// The counters' displays, shared by every handler that changes them.
#include "model/Game.h"
#include "model/Messages.h"

namespace mojimori {

// A Stage outside 1 to 5 takes the entry of stage 1, which keeps the index in range.
int Game::CurLifeMax() const { return LifeMax[Stage >= 1 && Stage <= 5 ? Stage : 1]; }
int Game::CurTimeLimit() const { return TimeLimit[Stage >= 1 && Stage <= 5 ? Stage : 1]; }

void Game::ShowLife() {
  ProgressBar& bar = form.ProgressBar1;
  bar.Position = Life;
  form.LblLife.Caption = ToU16(Life);
  // The number stands at the end of the bar's filled part: with Left 10, Width 200, Max 5 and Life
  // 3 it lands at 10 + 200 * 3 / 5 = 130. Max is a divisor, so StartRound sets it before calling
  // this.
  form.LblLife.Left = bar.Left + bar.Width * Life / bar.Max;
  form.LblLifeMax.Caption = ToU16(CurLifeMax());
}

void Game::ShowScore() { form.LblScore.Caption = ToU16(Score) + u" "; }

void Game::ShowSeikaiCount() { form.LblSeikaiCount.Caption = u"正解:" + ToU16(SeikaiCount); }

void Game::ResetMissCount() {
  form.LblMissCount.Caption = std::u16string(u"やり直し") + kCR + u"　0回目";
}

void Game::ShowMissCount() {
  form.LblMissCount.Caption = std::u16string(u"やり直し") + kCR + u"　" + ToU16(RetryCount) + u"回目";
}

void Game::ShowStage() { form.LblStage.Caption = ToU16(Stage) + u"回目"; }

// Copies the game's state to the form and changes none of it, so it may run repeatedly: EatMoji
// calls it again after JudgeAnswer has. Handlers set their fields first, then call this.
void Game::DrawFacts() {
  MainForm& f = form;
  for (int i = 0; i < 4; ++i) {
    f.LblKaito[i].Caption = Kaitoran[i];
    // A tentative character stands out in gray until it is eaten; cleared slots count as fixed.
    f.LblKaito[i].BackColor = KaitoFixed[i] ? clFuchsia : clMedGray;
  }
  f.LblImi.Caption = ImiText;
  f.LblImi.Visible = ImiShown;
  f.LblYomi.Caption = YomiText;
  f.LblYomi.Visible = YomiShown;
  f.LblSeikai.Caption = SeikaiText;
  f.LblSeikai.Visible = SeikaiShown;
  f.LblScore.Visible = ScoreShown;
  f.BtnDemo.Caption = DemoRunning() ? kStopCaption : kDemoCaption;
  f.BtnDemo.Enabled = demoAllowed_;
  f.BtnCancel.Enabled = resetAllowed_;
  f.T1.Checked = TimeLimitMode;
  f.T2.Checked = !TimeLimitMode;
  f.Timer1.Enabled = TimerOn;
}

}  // namespace mojimori
