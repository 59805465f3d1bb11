// ニョロ, the crawler: a round-eyed caterpillar in warm orange.
#pragma once

#include <QImage>
#include <QPainter>

namespace mediagen {

inline constexpr int kCrawlerWidth = 35;
inline constexpr int kCrawlerHeight = 32;
inline constexpr int kCrawlerFrames = 5;

// Paints frame `frame` (0..4) into the 35 x 32 box at the painter's origin.
// facing 0 = right, 1 = left. The body ripples in a wave that runs from the
// tail to the head and closes its loop after five frames.
void paintCrawler(QPainter& p, int facing, int frame);

// One sprite frame at `scale` on the magenta key.
QImage drawCrawler(int facing, int frame, int scale);

}  // namespace mediagen
