#include "model/MainForm.h"

#include <utility>

#ifndef MOJIMORI_VERSION
#error "MOJIMORI_VERSION comes from the build (debian/changelog)"
#endif

namespace mojimori {
namespace {

struct Box {
  int left, top, width, height;
};

void Place(Control& c, std::string name, Box b, bool visible) {
  c.Name = std::move(name);
  c.Left = b.left;
  c.Top = b.top;
  c.Width = b.width;
  c.Height = b.height;
  c.Visible = visible;
}

Font MakeFont(const std::u16string& name, int height, Color color, std::uint8_t style) {
  Font f;
  f.Name = name;
  f.Height = height;
  f.FontColor = color;
  f.Style = style;
  return f;
}

// One designed label. Transparent unless said otherwise.
void SetLabel(Label& l, std::string name, Box b, std::u16string caption, Font font, bool visible,
              Alignment align = Alignment::Left, bool autoSize = false, bool wordWrap = false,
              bool transparent = true) {
  Place(l, std::move(name), b, visible);
  l.Caption = std::move(caption);
  l.LabelFont = std::move(font);
  l.Align = align;
  l.AutoSize = autoSize;
  l.WordWrap = wordWrap;
  l.Transparent = transparent;
}

}  // namespace

MainForm::MainForm() {
  const std::uint8_t B = fsBold;
  const std::uint8_t BI = fsBold | fsItalic;

  Place(ImgHaikei, "ImgHaikei", {0, 0, 740, 500}, true);
  ImgHaikei.AutoSize = true;
  SetLabel(LblLife, "LblLife", {304, 440, 12, 21}, u"5", MakeFont(kGothic, 21, clRed, B), true,
           Alignment::Left, true);
  SetLabel(LblSetumei, "LblSetumei", {512, 464, 209, 33}, u"LblSetumei",
           MakeFont(kGothic, 16, clNavy, B), false, Alignment::Left, false, true);
  SetLabel(Label1, "Label1", {536, 424, 35, 35}, u"四", MakeFont(kMincho, 29, clBlack, B), false,
           Alignment::Center);
  Label1.BackColor = clLime;
  Place(ImgLeaf0, "ImgLeaf0", {576, 424, 70, 38}, false);
  ImgLeaf0.Transparent = true;
  ImgLeaf0.AutoSize = true;
  SetLabel(LblKaito0, "LblKaito0", {48, 16, 35, 35}, u"解", MakeFont(kMincho, 32, clGreen, B), false,
           Alignment::Left, false, false, false);
  LblKaito0.BackColor = clFuchsia;
  SetLabel(LblSeikaiHantei, "LblSeikaiHantei", {248, 24, 30, 29}, u"○",
           MakeFont(kGothic, 29, clRed, B), false, Alignment::Left, true);
  SetLabel(LblImi, "LblImi", {48, 72, 601, 50}, u"LblImi", MakeFont(kMincho, 16, clWindowText, B),
           false, Alignment::Left, false, true);
  SetLabel(LblYomi, "LblYomi", {192, 24, 449, 27}, u"LblYomi", MakeFont(kMincho, 27, clTeal, B),
           false);
  SetLabel(LblSeikai, "LblSeikai", {192, 64, 457, 27}, u"LblSeikai",
           MakeFont(kMincho, 27, clRed, B), false);
  SetLabel(LblMsg0, "LblMsg0", {240, 200, 180, 117}, u"", MakeFont(kGothic, 21, clNavy, B), false,
           Alignment::Center);
  SetLabel(LblScore, "LblScore", {648, 56, 89, 33}, u"0 ", MakeFont(kGothic, 32, clOlive, BI), true,
           Alignment::Right);
  SetLabel(LblKaitoJukugoNo, "LblKaitoJukugoNo", {25, 16, 16, 29}, u"1",
           MakeFont(kGothic, 29, clPurple, B), true, Alignment::Right, true);
  SetLabel(LblTimeLimit, "LblTimeLimit", {656, 16, 81, 33}, u"0\"00 ",
           MakeFont(kGothic, 32, clRed, BI), false, Alignment::Right);
  SetLabel(LblSeikaiCount, "LblSeikaiCount", {10, 168, 77, 27}, u"正解:0",
           MakeFont(kGothic, 27, clRed, B), true, Alignment::Left, true);
  SetLabel(LblStage, "LblStage", {9, 128, 83, 33}, u"1回目", MakeFont(kGothic, 32, clBlack, B), true,
           Alignment::Left, true);
  SetLabel(LblHighScore, "LblHighScore", {648, 112, 89, 33}, u"0 ",
           MakeFont(kGothic, 32, clPurple, BI), true, Alignment::Right);
  Place(ImgRogo, "ImgRogo", {400, 456, 250, 30}, true);
  SetLabel(Label2, "Label2", {648, 88, 89, 33}, u"(得点) ", MakeFont(kGothic, 16, clOlive, BI), true,
           Alignment::Right);
  SetLabel(Label3, "Label3", {648, 144, 89, 33}, u"(最高記録) ",
           MakeFont(kGothic, 16, clPurple, BI), true, Alignment::Right);
  SetLabel(LblMissCount, "LblMissCount", {10, 200, 88, 41}, u"やり直し",
           MakeFont(kGothic, 19, clBlue, B), true, Alignment::Left, false, true);
  Place(BtnCancel, "BtnCancel", {16, 416, 65, 33}, true);
  BtnCancel.Caption = u"リセット";
  BtnCancel.ButtonFont = MakeFont(kGothic, 13, clMaroon, B);
  BtnCancel.Enabled = false;
  SetLabel(LblLifeMax, "LblLifeMax", {312, 448, 12, 21}, u"5", MakeFont(kGothic, 21, clGreen, B),
           true, Alignment::Left, true);
  Place(BtnDemo, "BtnDemo", {16, 456, 65, 33}, true);
  BtnDemo.Caption = u"正解例";
  BtnDemo.ButtonFont = MakeFont(kGothic, 13, clBlue, B);
  BtnDemo.Enabled = false;
  Place(ProgressBar1, "ProgressBar1", {152, 464, 153, 25}, true);
  ProgressBar1.Min = 0;
  ProgressBar1.Max = 5;
  ProgressBar1.Position = 0;

  Stack = {&ImgHaikei,     &LblLife,      &LblSetumei,       &Label1,         &ImgLeaf0,
           &LblKaito0,     &LblSeikaiHantei, &LblImi,        &LblYomi,        &LblSeikai,
           &LblMsg0,       &LblScore,     &LblKaitoJukugoNo, &LblTimeLimit,   &LblSeikaiCount,
           &LblStage,      &LblHighScore, &ImgRogo,          &Label2,         &Label3,
           &LblMissCount,  &BtnCancel,    &LblLifeMax,       &BtnDemo,        &ProgressBar1};

  auto item = [](MenuItem& m, std::string name, std::u16string caption) {
    m.Name = std::move(name);
    m.Caption = std::move(caption);
  };
  item(G1, "G1", u"ゲーム(&G)");
  item(T1, "T1", u"制限時間あり(&T)");
  item(T2, "T2", u"制限時間なし(&N)");
  item(N1, "N1", u"-");
  item(Exit1, "Exit1", u"終了(&E)");
  item(S1, "S1", u"設定(&S)");
  item(A1, "A1", u"問題の追加(&A)");
  item(F1, "F1", u"書体の変更(&F)");
  item(Help1, "Help1", u"ヘルプ(&H)");
  item(Help2, "Help2", u"ヘルプ(&H)");
  item(N2, "N2", u"-");
  item(About1, "About1", u"バージョン情報(&V)");
  T1.RadioItem = T2.RadioItem = true;
  T2.Checked = true;
}

void MainForm::Create(Control& control, std::string name) {
  control.Name = std::move(name);
  Stack.push_back(&control);
}

std::vector<Label*> MainForm::FontTargets() {
  std::vector<Label*> targets;
  for (auto& l : LblMoji) targets.push_back(&l);
  targets.push_back(&LblImi);
  targets.push_back(&LblYomi);
  for (auto& l : LblKaito) targets.push_back(&l);
  targets.push_back(&LblSeikai);
  return targets;
}

AboutForm::AboutForm() {
  Place(ImgHaikei, "ImgHaikei", {0, 0, 393, 226}, true);
  Place(Image1, "Image1", {32, 8, 345, 105}, true);
  Image1.Stretch = true;
  Image1.Transparent = true;
  SetLabel(Label1, "Label1", {232, 120, 144, 35}, u"Ver " MOJIMORI_VERSION " ",
           MakeFont(kGothic, 35, clBlue, fsBold | fsItalic), true);
  Place(ImgRogo, "ImgRogo", {136, 160, 249, 33}, true);
  ImgRogo.Stretch = true;
  SetLabel(Label2, "Label2", {104, 200, 282, 16}, u"", MakeFont(kGothic, 16, clAqua, fsBold), true);
  Stack = {&ImgHaikei, &Image1, &Label1, &ImgRogo, &Label2};
}

}  // namespace mojimori
