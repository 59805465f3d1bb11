// The about box's web address is drawn aqua and bold straight onto the generated
// background; it must stay readable there. The JPEG is decoded as the game decodes it, so
// compression noise under the address counts too.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

// WCAG relative luminance of an sRGB colour.
double Luminance(const QColor& c)
{
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(AboutBox, AddressReadsAtLeastFourAndAHalfToOneOnEveryPixelBehindIt)
{
    const QColor aqua(0, 255, 255);        // the address's designed colour
    const QRect address(104, 200, 282, 16);  // the address label in the box
    // The check itself: black on white is the 21:1 maximum, aqua on white about 1.25:1.
    ASSERT_NEAR(Contrast(Qt::black, Qt::white), 21.0, 0.01);
    ASSERT_LT(Contrast(aqua, Qt::white), 1.3);

    for (int scale : {1, 2}) {
        const std::filesystem::path file =
            std::filesystem::path(MEDIA_DATA_DIR) / (scale == 1 ? "AboutHaikei.jpg" : "AboutHaikei@2x.jpg");
        SCOPED_TRACE(file.filename().string());
        QImageReader reader(QString::fromStdString(file.string()));
        const QImage picture = reader.read();
        ASSERT_FALSE(picture.isNull()) << reader.errorString().toStdString();
        const QRect under(address.topLeft() * scale, address.size() * scale);
        ASSERT_TRUE(picture.rect().contains(under));
        double worst = 21.0;
        QPoint where;
        for (int y = under.top(); y <= under.bottom(); ++y)
            for (int x = under.left(); x <= under.right(); ++x) {
                const double c = Contrast(aqua, picture.pixelColor(x, y));
                if (c < worst) {
                    worst = c;
                    where = QPoint(x, y);
                }
            }
        EXPECT_GE(worst, 4.5) << "at " << where.x() << ", " << where.y();
        std::printf("%s: lowest contrast under the address %.2f : 1\n", file.filename().c_str(), worst);
    }
}

}  // namespace
