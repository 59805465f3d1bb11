#pragma once
// The font chooser of 書体の変更: the fonts that can show Japanese, the four styles of every
// font, underline and strike-out, the size in points, and a Japanese sample, laid out like
// the font dialog a Japanese Windows user knows.
#include <QDialog>

#include "model/Controls.h"

class QCheckBox;
class QLabel;
class QListWidget;

namespace mojimori {

// The styles offered for every font, in the list's order, with their style bits. A font
// without such a face is drawn slanted or emboldened from the one it has.
struct StyleChoice {
  const char16_t* text;
  std::uint8_t bits;
};
inline constexpr StyleChoice kStyleChoices[] = {
    {u"標準", 0}, {u"太字", fsBold}, {u"斜体", fsItalic}, {u"太字 斜体", fsBold | fsItalic}};

// The sizes offered, in points as the player knows them; the game keeps pixels at 96 dpi.
inline constexpr int kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
int PointsToPixels(int points);

// Installed families that can show Japanese, in a Japanese form of the glyphs.
QStringList JapaneseFamilies();

class FontChooser : public QDialog {
  Q_OBJECT

 public:
  // Opens at initial: a designed name stands for the installed font it maps to.
  explicit FontChooser(const Font& initial, QWidget* parent = nullptr);

  // The font as chosen: name, height in pixels and style bits; the colour stays initial's.
  Font Chosen() const;

  QListWidget* Families() const { return families_; }
  QListWidget* Styles() const { return styles_; }
  QListWidget* Sizes() const { return sizes_; }
  QCheckBox* Underline() const { return underline_; }
  QCheckBox* StrikeOut() const { return strikeOut_; }
  QLabel* Sample() const { return sample_; }

 private:
  void ShowSample();

  Font initial_;
  QListWidget* families_;
  QListWidget* styles_;
  QListWidget* sizes_;
  QCheckBox* underline_;
  QCheckBox* strikeOut_;
  QLabel* sample_;
};

}  // namespace mojimori
