// Shared helpers of the media generator: a seeded random source, value noise,
// the fonts, key-colour flattening and the file writers.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>

namespace mediagen {

// Key colours: the game treats the exact colour of a picture's bottom-left
// pixel as transparent.
inline const QColor kKeyBlack(0, 0, 0);
inline const QColor kKeyMagenta(255, 0, 255);

// splitmix64: tiny, fast and identical on every platform, unlike the
// standard distributions whose output is library-specific.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();                           // [0, 1)
    double range(double lo, double hi);         // [lo, hi)
    int below(int n);                           // 0 .. n-1

private:
    std::uint64_t state_;
};

// Smooth value noise in [0, 1] on an integer lattice, and its fractal sum.
double valueNoise(double x, double y, std::uint32_t seed);
double fbm(double x, double y, std::uint32_t seed, int octaves);

// Fonts from the IPA families. Loaded from the installed font files so the
// result does not depend on the desktop's font configuration.
bool loadFonts(QString* error);
QFont gothicFont(double pixelSize, bool bold = true);
QFont minchoFont(double pixelSize, bool bold = true);

// A canvas for artwork that will be keyed: transparent, scale x the logical size,
// with a painter already scaled so drawing code works in 1x coordinates.
QImage makeCanvas(int width, int height, int scale);
void beginArt(QPainter& p, QImage& canvas, int scale);

// Turns an antialiased drawing on transparency into an opaque picture on the
// key colour. Pixels below `minAlpha` become the key; the others are
// composited over `matte` (the colour of the artwork's outer edge) so that no
// blend towards the key colour is left as a halo. A pixel that would come out
// exactly as the key is nudged by one step so it is not punched out.
QImage flattenOnKey(const QImage& art, QColor key, QColor matte, int minAlpha = 96);

// Plain opaque copy (for backgrounds).
QImage toOpaque(const QImage& img);

// Writers. The BMP writer emits an uncompressed bottom-up 24-bit file with
// fixed header fields so every run gives the same bytes.
bool writeBmp24(const QImage& img, const QString& path);
bool writeJpeg(const QImage& img, const QString& path, int quality = 92);
bool writePng(const QImage& img, const QString& path);
bool writeText(const QByteArray& bytes, const QString& path);

// Linear interpolation of colours, t in [0, 1].
QColor mix(QColor a, QColor b, double t);

}  // namespace mediagen
