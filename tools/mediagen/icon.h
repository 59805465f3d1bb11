// The desktop icon: the crawler on a leaf on a paper tile. One list of
// shapes is written out as hand-readable SVG and also painted with QPainter
// for the PNG sizes, so the two can never drift apart.
#pragma once

#include <QByteArray>
#include <QImage>

namespace mediagen {

QByteArray iconSvg();
QImage iconImage(int size);

}  // namespace mediagen
