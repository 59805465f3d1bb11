// The board leaf: a lit green leaf on the black key.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

namespace mediagen {

inline constexpr int kLeafWidth = 70;
inline constexpr int kLeafHeight = 38;

// A pointed leaf blade from `base` to `tip`, widest a third of the way along.
QPainterPath leafOutline(QPointF base, QPointF tip, double halfWidth);

// Paints the board leaf into the 70 x 38 box at the painter's origin.
void paintLeaf(QPainter& p);

// The board leaf picture: 70 x 38 at `scale`, black (the key) around it.
QImage drawLeaf(int scale);

}  // namespace mediagen
