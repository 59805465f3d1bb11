#pragma once
// The font chooser of 書体の変更: the fonts that can show Japanese, the four styles of every
// font, underline and strike-out, and a Japanese sample, laid out like the font dialog a
// Japanese Windows user knows. No size is offered: the board keeps its designed sizes.
#include <QDialog>
#include <vector>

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

// An installed family that can show Japanese: its name as the font database and the saved
// setting know it, and the name a Japanese reader is shown (the font's own Japanese name
// where it has one, "IPA明朝" for "IPAMincho").
struct FamilyChoice {
  QString family;
  QString shown;
};
// In the database's order, a Japanese form of the glyphs only.
std::vector<FamilyChoice> JapaneseFamilies();
// The font's Japanese name, or the name itself when it has none.
QString JapaneseFamilyName(const QString& family);

class FontChooser : public QDialog {
  Q_OBJECT

 public:
  // Opens at initial, the board's font: a designed name stands for the installed font it
  // maps to. The sample is drawn at initial's size.
  explicit FontChooser(const Font& initial, QWidget* parent = nullptr);

  // The font as chosen: the family's stored name and the style bits; size and colour stay
  // initial's.
  Font Chosen() const;

  QListWidget* Families() const { return families_; }
  QListWidget* Styles() const { return styles_; }
  QCheckBox* Underline() const { return underline_; }
  QCheckBox* StrikeOut() const { return strikeOut_; }
  QLabel* Sample() const { return sample_; }

 private:
  void ShowSample();

  Font initial_;
  QListWidget* families_;
  QListWidget* styles_;
  QCheckBox* underline_;
  QCheckBox* strikeOut_;
  QLabel* sample_;
};

}  // namespace mojimori
