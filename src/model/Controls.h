#pragma once
// The window's controls as plain data. The core writes these fields; the Qt front end only
// draws them. Field names follow the toolkit the game was designed with (Left, Top, Caption...).
#include <cstdint>
#include <string>
#include <vector>

namespace mojimori {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color clRed{255, 0, 0};
inline constexpr Color clNavy{0, 0, 128};
inline constexpr Color clBlack{0, 0, 0};
inline constexpr Color clLime{0, 255, 0};
inline constexpr Color clGreen{0, 128, 0};
inline constexpr Color clFuchsia{255, 0, 255};
inline constexpr Color clTeal{0, 128, 128};
inline constexpr Color clOlive{128, 128, 0};
inline constexpr Color clPurple{128, 0, 128};
inline constexpr Color clBlue{0, 0, 255};
inline constexpr Color clMaroon{128, 0, 0};
inline constexpr Color clAqua{0, 255, 255};
inline constexpr Color clMedGray{160, 160, 164};
inline constexpr Color clWindowText{0, 0, 0};
inline constexpr Color clBtnFace{240, 240, 240};

// Font style bits; the same bit layout is stored in Font2.dat.
enum FontStyle : std::uint8_t {
  fsBold = 1 << 0,
  fsItalic = 1 << 1,
  fsUnderline = 1 << 2,
  fsStrikeOut = 1 << 3,
};

inline const std::u16string kGothic = u"ＭＳ Ｐゴシック";
inline const std::u16string kMincho = u"ＭＳ Ｐ明朝";

struct Font {
  std::u16string Name = kGothic;
  int Height = 12;  // character height in pixels
  Color FontColor = clWindowText;
  std::uint8_t Style = 0;  // FontStyle bits
  friend bool operator==(const Font&, const Font&) = default;
};

enum class Alignment { Left, Right, Center };
enum class ControlKind { Image, Label, Button, ProgressBar };

struct Control {
  std::string Name;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  virtual ~Control() = default;
  virtual ControlKind Kind() const = 0;
};

struct Line {
  int x1, y1, x2, y2;  // the end point itself is not drawn
  friend bool operator==(const Line&, const Line&) = default;
};

struct Image : Control {
  std::string Picture;  // full path of the picture file (UTF-8); empty = no picture
  bool Transparent = false;  // the colour of the bottom-left pixel is see-through
  bool AutoSize = false;     // takes the size of its picture
  bool Stretch = false;      // scaled proportionally into its box
  std::vector<Line> Lines;   // lines drawn onto the picture (the board's connectors)
  ControlKind Kind() const override { return ControlKind::Image; }
};

struct Label : Control {
  std::u16string Caption;  // plain text; a carriage return (13) breaks the line
  Font LabelFont;
  Color BackColor = clBtnFace;
  bool Transparent = false;
  Alignment Align = Alignment::Left;
  bool WordWrap = false;
  bool AutoSize = false;  // sizes to its text (the front end measures)
  ControlKind Kind() const override { return ControlKind::Label; }
};

struct Button : Control {
  std::u16string Caption;
  Font ButtonFont;
  bool Enabled = true;
  ControlKind Kind() const override { return ControlKind::Button; }
};

struct ProgressBar : Control {
  int Min = 0, Max = 100, Position = 0;
  ControlKind Kind() const override { return ControlKind::ProgressBar; }
};

struct MenuItem {
  std::string Name;
  std::u16string Caption;  // "-" for a separator
  bool Checked = false;
  bool Enabled = true;
  bool RadioItem = false;
  bool CheckItem = false;  // a check mark of its own, outside any radio group
  std::string Shortcut;    // a key of its own, as portable key text ("Ctrl+R"); empty for none
};

struct Timer {
  int Interval = 100;
  bool Enabled = true;
};

}  // namespace mojimori
