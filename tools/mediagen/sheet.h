// Contact sheet: every 1x picture on a checkerboard with its name, plus two
// mock-ups of the game window built from the generated files, for eyeballing
// the artwork together the way the player will see it.
#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace mediagen {

struct SheetItem {
    QString name;
    QImage image;
    std::optional<QRgb> key;  // transparent colour, if the picture is keyed
    int row;                  // items of one row are laid out together
};

QImage contactSheet(const std::vector<SheetItem>& items);

}  // namespace mediagen
