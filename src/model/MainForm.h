#pragma once
// The main window TForm1 as plain data: every designed control with its designed settings,
// the run-time controls that FormCreate adds, the menu and the 100 ms timer.
#include <array>
#include <vector>

#include "model/Controls.h"

namespace mojimori {

struct MainForm {
  std::u16string Caption = u"モジモリ";
  int Width = 748;  // outer size of the designed window
  int Height = 555;
  int ClientWidth = 740;  // the game area under the menu bar
  int ClientHeight = 500;
  Font DefaultFont;  // "ＭＳ Ｐゴシック" 12 px

  // Designed controls, bottom of the stack first.
  Image ImgHaikei;
  Label LblLife;
  Label LblSetumei;
  Label Label1;  // template of the character labels
  Image ImgLeaf0;  // template of the leaves
  Label LblKaito0;  // template of the answer slots
  Label LblSeikaiHantei;
  Label LblImi;
  Label LblYomi;
  Label LblSeikai;
  Label LblMsg0;  // template of the bubble text
  Label LblScore;
  Label LblKaitoJukugoNo;
  Label LblTimeLimit;
  Label LblSeikaiCount;
  Label LblStage;
  Label LblHighScore;
  Image ImgRogo;
  Label Label2;
  Label Label3;
  Label LblMissCount;
  Button BtnCancel;
  Label LblLifeMax;
  Button BtnDemo;
  ProgressBar ProgressBar1;

  // Run-time controls, in creation order.
  std::array<Image, 25> ImgLeaf;
  std::array<Label, 25> LblMoji;
  Image ImgNyoro;
  std::array<Label, 4> LblKaito;
  Image ImgFukidashi;
  Label LblMsg;
  Image ImgBanner;

  Timer Timer1;

  MenuItem G1, T1, T2, N1, Exit1;
  MenuItem S1, A1, F1;
  MenuItem Help1, Help2, N2, About1;

  // Stacking order, bottom first: the designed controls, then each run-time control as it
  // is created. The progress bar is a window of its own and is drawn above all of them.
  std::vector<Control*> Stack;

  // The 32 labels whose font the player can choose, in the order the choice is applied.
  std::vector<Label*> FontTargets();
  std::vector<const Label*> FontTargets() const {
    std::vector<const Label*> targets;
    for (Label* l : const_cast<MainForm*>(this)->FontTargets()) targets.push_back(l);
    return targets;
  }

  MainForm();
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;

  // Adds a run-time control on top of the stack.
  void Create(Control& control, std::string name);
};

// The about box TForm2.
struct AboutForm {
  std::u16string Caption = u"モジモリのバージョン情報";
  int ClientWidth = 393;
  int ClientHeight = 226;
  Image ImgHaikei;
  Image Image1;
  Label Label1;
  Image ImgRogo;
  Label Label2;  // the web address
  std::vector<Control*> Stack;

  AboutForm();
  AboutForm(const AboutForm&) = delete;
  AboutForm& operator=(const AboutForm&) = delete;

  void Label2MouseMove() { Label2.LabelFont.FontColor = clBlue; }
  void ImgHaikeiMouseMove() { Label2.LabelFont.FontColor = clAqua; }
};

}  // namespace mojimori
