#pragma once
// Every picture file the game shows, loaded once and shared by the port (which reports its
// size to the core) and the views (which draw it).
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <optional>
#include <string>
#include <unordered_map>

namespace mojimori {

// Reads a picture file. On a high-density screen (devicePixelRatio > 1) a file
// "name@2x.ext" beside it is preferred and marked as drawn at half its pixel size.
QImage ReadPictureFile(const QString& file, qreal devicePixelRatio);

// The pixels of an uncompressed 24-bit bottom-up BMP file, as Qt's own reader gives them,
// read quickly; a null image for any other file (which ReadPictureFile leaves to Qt).
QImage ReadPlainBmp(const QString& file);

// The same picture with every pixel of the bottom-left pixel's colour made see-through,
// as transparent images are drawn. A picture passed in by move is changed in place.
QImage WithBottomLeftTransparent(QImage picture);

class PictureCache {
 public:
  // Keys are the paths as the core stores them in Image::Picture (UTF-8).
  // The size in window pixels; nullopt when the file is missing or unreadable.
  std::optional<QSize> Size(const std::string& file);
  // The picture ready to draw; a null pixmap when it could not be loaded.
  const QPixmap& Pixmap(const std::string& file, bool transparent);
  // How many times a file was read from disk. A file is read once, unless it is drawn
  // see-through first and as it is later (the see-through pixmap took its pixels over).
  int FilesRead() const { return filesRead_; }

 private:
  struct Entry {
    std::optional<QSize> size;  // nullopt: missing or unreadable
    // The pixels as read, until a pixmap takes them: the opaque pixmap shares them (so they
    // stay for a see-through one), the see-through pixmap is made from them in place.
    QImage image;
    bool opaqueReady = false, transparentReady = false;
    QPixmap opaque, transparent;
  };
  Entry& Load(const std::string& file);
  QImage Read(const std::string& file);

  std::unordered_map<std::string, Entry> entries_;
  int filesRead_ = 0;
};

}  // namespace mojimori
