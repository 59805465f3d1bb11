#include "app/PictureCache.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace mojimori {

QImage ReadPictureFile(const QString& file, qreal devicePixelRatio) {
  if (devicePixelRatio > 1.0) {
    const QFileInfo info(file);
    const QString sharp = info.path() + QLatin1Char('/') + info.completeBaseName() +
                          QStringLiteral("@2x.") + info.suffix();
    QImage image;
    if (QFileInfo::exists(sharp) && image.load(sharp)) {
      image.setDevicePixelRatio(2.0);
      return image;
    }
  }
  QImage image;
  image.load(file);
  return image;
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
