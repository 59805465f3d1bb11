#include <chrono>

#include "model/Game.h"
#include "model/JukugoTable.h"
#include "persist/RecordCodec.h"
#include "platform/Cp932.h"
#include "platform/SafeFile.h"

namespace mojimori {

AppPaths AppPaths::Beside(const std::filesystem::path& appDir) {
  return AppPaths{appDir, appDir / "data", appDir / "data", appDir};
}

Game::Game(Platform& platform, AppPaths paths) : platform_(platform), paths_(std::move(paths)) {}

std::u16string ToU16(int value) {
  const std::string s = std::to_string(value);
  return std::u16string(s.begin(), s.end());
}

std::u16string TimeText(int tenths) {
  const int seconds = (tenths / 10) % 60;
  std::u16string text = ToU16(tenths / 600) + u"\"";
  if (seconds < 10 && seconds >= 0) text += u"0";
  return text + ToU16(seconds) + u" ";
}

const std::u16string& Game::IdiomText(int index) const {
  return index < 170 ? Jukugo.at(index) : TuikaJukugo.at(index - 170);
}
const std::u16string& Game::IdiomMeaning(int index) const {
  return index < 170 ? Imi.at(index) : TuikaImi.at(index - 170);
}
const std::u16string& Game::IdiomReading(int index) const {
  return index < 170 ? Yomi.at(index) : TuikaYomi.at(index - 170);
}

void Game::FillJukugoTable() {
  for (int i = 0; i < kBuiltInCount; ++i) {
    Imi[i] = kBuiltInIdioms[i].Imi;
    Jukugo[i] = kBuiltInIdioms[i].Jukugo;
    Yomi[i] = kBuiltInIdioms[i].Yomi;
  }
}

void Game::FormCreate() {
  MainForm& f = form;
  // Before any file of the game is read: a save cut off by a crash is undone, so that the
  // last finished one stands whole, and what killed writes left behind is removed.
  const Recovery recovery = RecoverFolder(paths_.DataDir);
  if (!recovery.ok)
    platform().ReportProblem(u"前回中断された保存を元に戻せませんでした。フォルダー「" +
                             FromUtf8(paths_.DataDir.string()) +
                             u"」に書き込めるようにしてから、もう一度起動してください。");
  if (recovery.journalIsFolder) SetAsideFolderAtJournal();
  if (paths_.TextDir != paths_.DataDir) RecoverFolder(paths_.TextDir);
  // 1. AppDir is given by the paths the front end chose.
  // The pictures stored with the window; a leaf takes its picture's size.
  LoadPicture(f.ImgHaikei, MediaPath("Haikei.bmp"));
  LoadPicture(f.ImgLeaf0, MediaPath("Leaf.bmp"));
  f.ImgRogo.Picture = MediaPath("Rogo.jpg").string();
  // 2. Cell geometry.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col) {
      Map[row][col].Left = col * (f.ImgLeaf0.Width + 30) + 100;
      Map[row][col].Top = row * (f.ImgLeaf0.Height + 30) + 120;
      Map[row][col].JukugoNo = -1;
    }
  // The two pictures stored with the window.
  f.ImgHaikei.Picture = MediaPath("Haikei.bmp").string();
  f.ImgLeaf0.Picture = MediaPath("Leaf.bmp").string();
  f.ImgRogo.Picture = MediaPath("Rogo.jpg").string();
  // 3. Leaves.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col) {
      Image& leaf = f.ImgLeaf[row * 5 + col];
      f.Create(leaf, "ImgLeaf" + std::to_string(row * 5 + col));
      leaf.AutoSize = true;
      leaf.Transparent = true;
      leaf.Picture = f.ImgLeaf0.Picture;
      leaf.Width = f.ImgLeaf0.Width;
      leaf.Height = f.ImgLeaf0.Height;
      leaf.Visible = true;
      leaf.Left = Map[row][col].Left;
      leaf.Top = Map[row][col].Top;
    }
  // 4, 5. Connectors drawn on the background.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 4; ++col) {
      const TMap& m = Map[row][col];
      const Image& leaf = f.ImgLeaf[row * 5 + col];
      f.ImgHaikei.Lines.push_back({m.Left + leaf.Width, m.Top + leaf.Height / 2,
                                   Map[row][col + 1].Left, m.Top + leaf.Height / 2});
    }
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col) {
      const TMap& m = Map[row][col];
      const Image& leaf = f.ImgLeaf[row * 5 + col];
      f.ImgHaikei.Lines.push_back({m.Left + leaf.Width / 2, m.Top + leaf.Height,
                                   m.Left + leaf.Width / 2, Map[row + 1][col].Top});
    }
  // 6. Character labels.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col) {
      Label& l = f.LblMoji[row * 5 + col];
      f.Create(l, "LblMoji" + std::to_string(row * 5 + col));
      l.Width = f.Label1.Width;
      l.Height = f.Label1.Height;
      l.LabelFont = f.Label1.LabelFont;
      l.BackColor = f.Label1.BackColor;
      l.Transparent = true;
      l.Align = Alignment::Left;
      l.Caption.clear();
      l.Visible = true;
      l.Left = Map[row][col].Left + 25;
      l.Top = Map[row][col].Top + 5;
    }
  // 7. The crawler; its first picture comes with the first tick.
  f.Create(f.ImgNyoro, "ImgNyoro");
  f.ImgNyoro.AutoSize = true;
  f.ImgNyoro.Transparent = true;
  // 8. (The crawler's leaf is set first so that the sprite can be placed on it.)
  CurRow = 2;
  CurCol = 2;
  PlaceNyoro();
  Life = 5;
  Facing = 0;
  // 9. Life display.
  f.ProgressBar1.Position = Life;
  f.LblLife.Caption = ToU16(Life);
  f.LblLife.Top = f.ProgressBar1.Top - 20;
  f.LblLife.Left = f.ProgressBar1.Width * Life / f.ProgressBar1.Max + f.ProgressBar1.Left;
  f.LblLifeMax.Left = f.ProgressBar1.Left + f.ProgressBar1.Width;
  f.LblLifeMax.Top = f.LblLife.Top;
  // 10. Answer slots.
  for (int i = 0; i < 4; ++i) {
    Label& k = f.LblKaito[i];
    f.Create(k, "LblKaito" + std::to_string(i));
    k.Width = f.LblKaito0.Width;
    k.Height = f.LblKaito0.Height;
    k.BackColor = f.LblKaito0.BackColor;
    k.LabelFont = f.LblKaito0.LabelFont;
    k.Transparent = false;
    k.Align = Alignment::Left;
    k.Caption.clear();
    k.Visible = true;
    k.Top = 10;
    k.Left = i * f.LblKaito0.Width + 50;
  }
  // 11 - 15. The judgement and hint labels follow the answer row.
  f.LblSeikaiHantei.Left = f.LblKaito[3].Left + f.LblKaito[3].Width + 5;
  f.LblSeikaiHantei.Top = f.LblKaito[3].Top;
  f.LblYomi.Left = f.LblSeikaiHantei.Left + f.LblSeikaiHantei.Width + 5;
  f.LblYomi.Top = f.LblSeikaiHantei.Top;
  f.LblYomi.Caption.clear();
  f.LblSeikai.Left = f.LblYomi.Left;
  f.LblSeikai.Top = f.LblYomi.Top;
  f.LblSeikai.Caption.clear();
  f.LblImi.Left = f.LblKaito[0].Left;
  f.LblImi.Top = f.LblKaito[3].Top + f.LblKaito[3].Height + 5;
  f.LblImi.Caption.clear();
  f.LblKaitoJukugoNo.Top = f.LblKaito[0].Top;
  // 16.
  ResetMissCount();
  // 17. The bubble, its text and the banner.
  f.Create(f.ImgFukidashi, "ImgFukidashi");
  f.ImgFukidashi.AutoSize = true;
  f.ImgFukidashi.Transparent = true;
  f.ImgFukidashi.Visible = false;
  f.Create(f.LblMsg, "LblMsg");
  f.LblMsg.LabelFont = f.LblMsg0.LabelFont;
  f.LblMsg.WordWrap = true;
  f.LblMsg.Width = f.LblMsg0.Width;
  f.LblMsg.Height = f.LblMsg0.Height;
  f.LblMsg.Transparent = true;
  f.LblMsg.Align = Alignment::Left;
  f.LblMsg.Visible = false;
  f.Create(f.ImgBanner, "ImgBanner");
  f.ImgBanner.AutoSize = true;
  f.ImgBanner.Transparent = true;
  f.ImgBanner.Visible = false;
  // 18. Key help, shown once play starts.
  f.LblSetumei.Caption = std::u16string(u"矢印キー...ニョロの移動") + kCR + u"Spaceキー...文字の決定";
  // 19. Per-stage tables.
  TimeLimit = {0, 2400, 2100, 1800, 1500, 1200};
  for (int s = 1; s <= 5; ++s) LifeMax[s] = 6 - s;
  // 20. The player's added idioms. Settei2.ini is read once for all of start-up, and set
  // aside first when it cannot be used.
  settingsAtStart_ = IniFile(SettingsFile(paths_.DataDir));
  if (SetAsideUnreadableSettings(settingsAtStart_)) settingsAtStart_ = IniFile();
  LoadTuikaFile();
  // 21. The saved font choice.
  RestoreFont(settingsAtStart_);
  // 22. High score from the record.
  ReadHighScore();
  // The set of idioms dealt: the saved game's, read with the record, else the player's choice.
  RestoreIdiomSet(settingsAtStart_);
  // 23. The built-in idioms.
  FillJukugoTable();
  // 24. One generator for the whole run, seeded from the clock.
  Seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
       static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  // 25. The title banner.
  ShowBanner(MediaPath("Title.bmp"));
  f.ImgBanner.Top = 150;
  // 26. The phase starts at the title.
  TimeLimitOn = false;
  CurJukugo = -1;
  DrawFacts();
}

}  // namespace mojimori
