// Washi paper: a pale, faintly marbled sheet with kozo fibres.
#pragma once

#include <QImage>
#include <cstdint>

namespace mediagen {

// An opaque sheet of `width` x `height` logical pixels drawn at `scale`.
// The same seed and size give the same sheet at every scale.
QImage washiPaper(int width, int height, int scale, std::uint32_t seed);

// The main window's background: paper plus a few faint leaf sprigs in the
// margins that the board and the labels leave free.
QImage drawHaikei(int scale);

// The about box's background: the same paper with a thin ink-green frame, and a deep
// green band from kAboutAddressBandTop down to the bottom edge behind the web address.
inline constexpr int kAboutAddressBandTop = 195;
QImage drawAboutHaikei(int scale);

}  // namespace mediagen
