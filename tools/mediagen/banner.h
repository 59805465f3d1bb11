// Lettered pictures: the five banners, the about-box title and the two logo
// strips.
#pragma once

#include <QImage>
#include <QString>

namespace mediagen {

enum class Banner { Title, GameOver, StageClear, Perfect, GameClear };

// Largest banner that keeps the answer row (y 10..45) clear when shown at
// top 70, and fits the 740-px client area with room to spare.
inline constexpr int kBannerMaxWidth = 600;
inline constexpr int kBannerMaxHeight = 170;

QImage drawBanner(Banner which, int scale);

// About-box title on the magenta key.
QImage drawAboutTitle(int scale);

// The logo strip of the main window, painted over `haikei` (the window
// background at the same scale) so it blends into the sheet at (400, 456).
QImage drawRogo(const QImage& haikei, int scale, const QString& version);

// The about box's logo strip on its own paper.
QImage drawAboutRogo(int scale, const QString& version);

}  // namespace mediagen
