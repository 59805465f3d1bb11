#pragma once
// Drawing the core's plain controls with QPainter, the way the designed window shows them.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "model/Controls.h"
#include "model/Furigana.h"

class QPainter;

namespace mojimori {

class PictureCache;

QString ToQString(const std::u16string& text);
std::u16string FromQString(const QString& text);
QColor ToQColor(Color c);
// The designed font: name (mapped to installed fonts by substitution), height in pixels,
// style bits.
QFont ToQFont(const Font& font);
std::uint8_t StyleBits(const QFont& font);
// A caption as drawn: a carriage return (alone or before a line feed) breaks the line.
QString DisplayText(const std::u16string& caption);

// Where a label is drawn: its designed box, or for a label that sizes to its text the
// text's size with its left and top fixed (a word-wrapping one keeps its width).
QRect LabelRect(const Label& label, const QFont& font);
// Where an image is drawn.
inline QRect ImageRect(const Image& image) {
  return QRect(image.Left, image.Top, image.Width, image.Height);
}

void PaintLabel(QPainter& painter, const Label& label, const QFont& font, const QRect& rect);
// The caption's lines as drawn at `width` (a word-wrapping label breaks them by the core's rule).
QStringList LabelLines(const Label& label, const QFont& font, int width);
// A label with readings over its words (RubyText), within its designed box: each line keeps
// a band for the readings above it (with no readings too), the lines the designed pitch apart
// below their bands.
void PaintRubyLabel(QPainter& painter, const Label& label, const QFont& font, const QRect& rect,
                    const std::vector<RubySpan>& readings);
// A missing picture draws nothing; the lines are drawn anyway.
void PaintImage(QPainter& painter, const Image& image, PictureCache& pictures);

// The pixels of a 1-pixel line from (x1, y1) towards (x2, y2), the end point left out,
// as horizontal or vertical runs.
std::vector<QRect> LinePixels(const Line& line);

}  // namespace mojimori
