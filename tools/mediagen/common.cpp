/*
 * Gives the picture code its common ground: repeatable random numbers and noise, fonts, canvases,
 * key flattening and file output. Keyed artwork starts in makeCanvas, is drawn through a painter
 * set up by beginArt, and goes through flattenOnKey once that painter has ended. Every file writer
 * finally hands its bytes to writeText. The two font family names are shared state filled by
 * loadFonts, so it has to succeed before gothicFont or minchoFont is used.
 */
#include "common.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace mediagen {

// The state is a plain counter that steps by an odd constant, so it visits all 2^64 values before
// repeating. The mixing works on the copy z and never feeds back into the state.
std::uint64_t Rng::next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53. The largest
// result is 1 - 2^-53, so 1.0 never appears.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
// Truncation stays below n because uniform() never reaches 1; n must be positive.
int Rng::below(int n) { return static_cast<int>(uniform() * n); }

namespace {

// A pure hash of the lattice point and seed, so neighbouring cells agree on the corners they
// share. Negative coordinates wrap through the unsigned casts, which is well defined.
double latticeValue(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

// Quintic ease with zero first and second derivatives at 0 and 1, so neighbouring noise cells join
// without a visible crease.
double smooth(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The first file that exists, loads and reports a family wins. The fallback name is returned
// unchecked; loadFonts tests its glyphs afterwards.
QString familyFrom(const QStringList& files, const QString& installedName)
{
    for (const QString& f : files) {
        if (!QFile::exists(f)) continue;
        const int id = QFontDatabase::addApplicationFont(f);
        if (id < 0) continue;
        const QStringList fams = QFontDatabase::applicationFontFamilies(id);
        if (!fams.isEmpty()) return fams.first();
    }
    return installedName;
}

QString g_gothic;
QString g_mincho;

}  // namespace

double valueNoise(double x, double y, std::uint32_t seed)
{
    // floor, not a cast, keeps the fraction in [0, 1) for negative input: x = -0.25 lies in cell
    // -1 with fraction 0.75.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const double a = latticeValue(ix, iy, seed), b = latticeValue(ix + 1, iy, seed);
    const double c = latticeValue(ix, iy + 1, seed), d = latticeValue(ix + 1, iy + 1, seed);
    // Blends along x on the upper and lower cell edges, then between those two results along y.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Each octave has half the weight of the one before. Dividing by the summed weights (0.875 for
// three octaves) keeps the result in [0, 1], so octaves must be at least 1.
double fbm(double x, double y, std::uint32_t seed, int octaves)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + 101u * static_cast<std::uint32_t>(i));
        norm += amp;
        // Rotate a little per octave so lattice rows do not line up.
        const double nx = 1.62 * x + 1.17 * y + 5.3, ny = -1.17 * x + 1.62 * y + 1.9;
        // Both new coordinates are computed from the old pair before either is overwritten. The
        // step also scales by about 2, which makes each octave twice as fine.
        x = nx;
        y = ny;
        amp *= 0.5;
    }
    return sum / norm;
}

// Needs a running QGuiApplication, as Qt's font database does. The family names stay set even when
// the glyph check fails, so the return value must be honoured.
bool loadFonts(QString* error)
{
    g_gothic = familyFrom({"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
                           "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"},
                          "IPAPGothic");
    g_mincho = familyFrom({"/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf",
                           "/usr/share/fonts/truetype/fonts-japanese-mincho.ttf"},
                          "IPAPMincho");
    // Without Japanese glyphs every picture would show empty boxes; refuse.
    for (const QString& fam : {g_gothic, g_mincho}) {
        QFont f(fam);
        f.setPixelSize(20);
        if (!QFontMetricsF(f).inFontUcs4(U'モ') || !QFontMetricsF(f).inFontUcs4(U'熟')) {
            if (error) *error = QStringLiteral("font family %1 has no Japanese glyphs (install fonts-ipafont-gothic and fonts-ipafont-mincho)").arg(fam);
            return false;
        }
    }
    return true;
}

static QFont makeFont(const QString& family, double px, bool bold)
{
    QFont f(family);
    // Qt accepts only positive whole pixel sizes, so 0.3 becomes 1 rather than 0.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont gothicFont(double px, bool bold) { return makeFont(g_gothic, px, bold); }
QFont minchoFont(double px, bool bold) { return makeFont(g_mincho, px, bold); }

QImage makeCanvas(int width, int height, int scale)
{
    QImage img(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the clear is required.
    img.fill(Qt::transparent);
    return img;
}

// The canvas must outlive the painter, and the caller must end the painter before reading the
// canvas.
void beginArt(QPainter& p, QImage& canvas, int scale)
{
    p.begin(&canvas);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.scale(scale, scale);
}

QImage flattenOnKey(const QImage& art, QColor key, QColor matte, int minAlpha)
{
    // Undoes the premultiplication first; otherwise alpha would be applied twice and soft edges
    // would darken.
    const QImage src = art.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    const QRgb keyRgb = key.rgb();
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(in[x]);
            // With the default limit of 96, alpha 95 becomes key and alpha 96 becomes an opaque
            // pixel with about 38% artwork and 62% matte.
            if (a < minAlpha) {
                o[x] = keyRgb;
                continue;
            }
            const double t = a / 255.0;
            int r = static_cast<int>(std::lround(qRed(in[x]) * t + matte.red() * (1 - t)));
            int g = static_cast<int>(std::lround(qGreen(in[x]) * t + matte.green() * (1 - t)));
            int b = static_cast<int>(std::lround(qBlue(in[x]) * t + matte.blue() * (1 - t)));
            // Magenta (255, 0, 255) becomes (255, 1, 255); green steps down only when it is
            // already 255.
            if (qRgb(r, g, b) == keyRgb) g = g < 255 ? g + 1 : g - 1;
            o[x] = qRgb(r, g, b);
        }
    }
    return out;
}

QImage toOpaque(const QImage& img) { return img.convertToFormat(QImage::Format_RGB32); }

namespace {
// Low byte first whatever the host's byte order: 24 is written as 18 00 in hex.
void put16(QByteArray& b, std::uint16_t v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}
void put32(QByteArray& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

bool writeText(const QByteArray& bytes, const QString& path)
{
    // Written aside and renamed, so an interrupted build never leaves a
    // truncated picture for the game to choke on.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Leaving without commit() discards the temporary file, and an existing file at the path stays
    // as it was.
    if (f.write(bytes) != bytes.size()) return false;
    return f.commit();
}

bool writeBmp24(const QImage& imgIn, const QString& path)
{
    const QImage img = imgIn.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    // BMP rows are padded to a multiple of four bytes: 35 pixels take 105 bytes and are stored as
    // 108.
    const int stride = (w * 3 + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(h);
    QByteArray b;
    b.reserve(54 + static_cast<int>(dataSize));
    b.append("BM");
    // 54 is the 14-byte file header plus the 40-byte info header, and is also the offset of the
    // pixel data written below.
    put32(b, 54 + dataSize);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(w));
    put32(b, static_cast<std::uint32_t>(h));  // positive: rows stored bottom-up
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);  // BI_RGB, uncompressed
    put32(b, dataSize);
    put32(b, 3780);  // 96 dpi in pixels per metre
    put32(b, 3780);
    put32(b, 0);
    put32(b, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // BMP stores each pixel as blue, green, red.
            b.append(static_cast<char>(qBlue(line[x])));
            b.append(static_cast<char>(qGreen(line[x])));
            b.append(static_cast<char>(qRed(line[x])));
        }
        for (int pad = w * 3; pad < stride; ++pad) b.append('\0');
    }
    return writeText(b, path);
}

// Encodes in memory first, so a failed encoding never touches the target file. A negative quality
// keeps the encoder's default.
static bool writeEncoded(const QImage& img, const QString& path, const char* format, int quality)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, format);
    if (quality >= 0) w.setQuality(quality);
    if (!w.write(img)) return false;
    return writeText(buf.data(), path);
}

bool writeJpeg(const QImage& img, const QString& path, int quality)
{
    return writeEncoded(img.convertToFormat(QImage::Format_RGB32), path, "jpeg", quality);
}

// The image is passed on unconverted, so transparency survives.
bool writePng(const QImage& img, const QString& path) { return writeEncoded(img, path, "png", -1); }

QColor mix(QColor a, QColor b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

}  // namespace mediagen
