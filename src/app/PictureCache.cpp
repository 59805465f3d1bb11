#include "app/PictureCache.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QtEndian>
#include <algorithm>
#include <memory>

namespace mojimori {

namespace {

quint32 LittleEndian(const uchar* p, int bytes) {
  quint32 value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

}  // namespace

QImage ReadPlainBmp(const QString& path) {
  // The game's pictures are uncompressed 24-bit bitmaps stored bottom-up. Qt's reader converts
  // them pixel by pixel; row by row they take a tenth of the time, and start-up decodes half a
  // million of their pixels before the first frame.
  constexpr int kHeaderBytes = 54;  // the file header and a BITMAPINFOHEADER
  constexpr int kLargestSide = 16384;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  uchar head[kHeaderBytes];
  if (file.read(reinterpret_cast<char*>(head), kHeaderBytes) != kHeaderBytes) return {};
  if (head[0] != 'B' || head[1] != 'M') return {};
  const quint32 pixelsAt = LittleEndian(head + 10, 4);
  const quint32 infoSize = LittleEndian(head + 14, 4);
  const auto width = static_cast<qint32>(LittleEndian(head + 18, 4));
  const auto height = static_cast<qint32>(LittleEndian(head + 22, 4));
  const quint32 planes = LittleEndian(head + 26, 2), bits = LittleEndian(head + 28, 2);
  const quint32 compression = LittleEndian(head + 30, 4);
  const auto xPerMetre = static_cast<qint32>(LittleEndian(head + 38, 4));
  const auto yPerMetre = static_cast<qint32>(LittleEndian(head + 42, 4));
  if (infoSize != 40 || planes != 1 || bits != 24 || compression != 0) return {};
  if (width <= 0 || width > kLargestSide || height <= 0 || height > kLargestSide) return {};
  const qint64 stride = (qint64(width) * 3 + 3) & ~qint64(3);
  if (pixelsAt < kHeaderBytes || pixelsAt + stride * height > file.size()) return {};
  if (!file.seek(pixelsAt)) return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  // A few rows at a time through a small buffer: only the image's own pages are touched.
  const int rowsAtOnce = static_cast<int>(std::max<qint64>(1, (64 << 10) / stride));
  // Not zeroed first: every byte is read into before it is used.
  const auto rows =
      std::make_unique_for_overwrite<uchar[]>(static_cast<std::size_t>(stride * rowsAtOnce));
  for (int done = 0; done < height;) {
    const int count = std::min(rowsAtOnce, height - done);
    if (file.read(reinterpret_cast<char*>(rows.get()), stride * count) != stride * count) return {};
    for (int r = 0; r < count; ++r, ++done) {
      const uchar* from = rows.get() + stride * r;
      auto* to = reinterpret_cast<QRgb*>(image.scanLine(height - 1 - done));  // bottom-up
      int x = 0;
      // Four pixels (blue, green, red each) from three words at a time.
      for (; x + 4 <= width; x += 4, from += 12) {
        const quint32 a = qFromLittleEndian<quint32>(from), b = qFromLittleEndian<quint32>(from + 4),
                      c = qFromLittleEndian<quint32>(from + 8);
        to[x] = 0xff000000u | (a & 0xffffffu);
        to[x + 1] = 0xff000000u | a >> 24 | (b & 0xffffu) << 8;
        to[x + 2] = 0xff000000u | b >> 16 | (c & 0xffu) << 16;
        to[x + 3] = 0xff000000u | c >> 8;
      }
      for (; x < width; ++x, from += 3) to[x] = qRgb(from[2], from[1], from[0]);
    }
  }
  // As Qt's reader keeps them.
  image.setDotsPerMeterX(xPerMetre);
  image.setDotsPerMeterY(yPerMetre);
  return image;
}

namespace {

QImage LoadPicture(const QString& path) {
  QImage image = ReadPlainBmp(path);
  if (image.isNull()) image.load(path);  // any other kind, or a file not as its header says
  return image;
}

}  // namespace

QImage ReadPictureFile(const QString& file, qreal devicePixelRatio) {
  if (devicePixelRatio > 1.0) {
    const QFileInfo info(file);
    const QString sharp = info.path() + QLatin1Char('/') + info.completeBaseName() +
                          QStringLiteral("@2x.") + info.suffix();
    if (QFileInfo::exists(sharp)) {
      QImage image = LoadPicture(sharp);
      if (!image.isNull()) {
        image.setDevicePixelRatio(2.0);
        return image;
      }
    }
  }
  return LoadPicture(file);
}

QImage WithBottomLeftTransparent(QImage picture) {
  if (picture.isNull()) return picture;
  // Premultiplied, the form a pixmap keeps: every pixel ends fully opaque or fully clear, so
  // the colours are the same, and the pixmap takes the pixels without converting them again.
  // An opaque RGB32 picture already has that layout (its alpha bytes are 0xff).
  QImage image = std::move(picture);
  if (image.format() != QImage::Format_RGB32 ||
      !image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied))
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QRgb key = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (line[x] == key) line[x] = 0;
  }
  return image;
}

QImage PictureCache::Read(const std::string& file) {
  if (file.empty()) return {};
  ++filesRead_;
  const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  return ReadPictureFile(QString::fromUtf8(file.data(), qsizetype(file.size())), ratio);
}

PictureCache::Entry& PictureCache::Load(const std::string& file) {
  auto it = entries_.find(file);
  if (it != entries_.end()) return it->second;
  Entry entry;
  entry.image = Read(file);
  if (!entry.image.isNull()) entry.size = entry.image.deviceIndependentSize().toSize();
  return entries_.emplace(file, std::move(entry)).first->second;
}

std::optional<QSize> PictureCache::Size(const std::string& file) { return Load(file).size; }

const QPixmap& PictureCache::Pixmap(const std::string& file, bool transparent) {
  Entry& e = Load(file);
  if (transparent) {
    if (!e.transparentReady) {
      // Taken over, not copied, unless the opaque pixmap shares the pixels.
      e.transparent = QPixmap::fromImage(WithBottomLeftTransparent(std::move(e.image)));
      e.image = QImage();
      e.transparentReady = true;
    }
    return e.transparent;
  }
  if (!e.opaqueReady) {
    if (e.image.isNull() && e.size) e.image = Read(file);  // the see-through one took them
    e.opaque = QPixmap::fromImage(e.image);
    e.opaqueReady = true;
  }
  return e.opaque;
}

}  // namespace mojimori
