// mojimori_mediagen: draws every picture and synthesises every sound the game
// reads from its data folder. The build runs it through the custom target
// `mojimori_media`; nothing it makes is kept in the source tree.
//
// Running it by hand:
//
//   cmake --build build --target mojimori_mediagen
//   QT_QPA_PLATFORM=offscreen build/tools/mojimori_mediagen build/data
//
// Arguments: DATA_DIR [ICON_DIR [CONTACT_SHEET]]
//   DATA_DIR       receives the pictures (1x and @2x) and the sounds
//   ICON_DIR       desktop icons, default DATA_DIR/../icons
//   CONTACT_SHEET  overview PNG, default DATA_DIR/../contact_sheet.png
//
// The output is the same, byte for byte, on every run: all randomness comes
// from fixed seeds. The data folder's user files (record2.dat, Settei2.ini,
// Font2.dat) are never opened. Needs the IPA Gothic and IPA Mincho fonts.

#include "banner.h"
#include "bubble.h"
#include "common.h"
#include "crawler.h"
#include "icon.h"
#include "leaf.h"
#include "paper.h"
#include "sheet.h"
#include "sound.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <map>

#ifndef MOJIMORI_VERSION_TEXT
#error "MOJIMORI_VERSION_TEXT comes from the build (debian/changelog)"
#endif

using namespace mediagen;

namespace {

enum class Format { Bmp, Jpeg };

struct Picture {
    QString stem;
    Format format;
    std::optional<QRgb> key;  // keyed pictures: the colour the game makes transparent
    std::function<QImage(int scale)> draw;
    int sheetRow;
};

QString fileName(const Picture& pic, int scale)
{
    const QString ext = pic.format == Format::Bmp ? ".bmp" : ".jpg";
    return pic.stem + (scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale)) + ext;
}

bool fail(const QString& what)
{
    std::fprintf(stderr, "mojimori_mediagen: %s\n", qPrintable(what));
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 4) {
        std::fprintf(stderr, "usage: %s DATA_DIR [ICON_DIR [CONTACT_SHEET]]\n", argv[0]);
        return 2;
    }
    const QDir data(args[1]);
    const QString iconDir = args.size() > 2 ? args[2] : data.absoluteFilePath("../icons");
    const QString sheetPath = args.size() > 3 ? args[3] : data.absoluteFilePath("../contact_sheet.png");
    if (!QDir().mkpath(data.absolutePath()) || !QDir().mkpath(iconDir)) {
        fail("cannot create the output folders");
        return 1;
    }
    QString fontError;
    if (!loadFonts(&fontError)) {
        fail(fontError);
        return 1;
    }

    const QString version = QStringLiteral(MOJIMORI_VERSION_TEXT);
    std::map<int, QImage> haikei;  // per scale; the logo strip is cut from it
    auto haikeiAt = [&](int s) -> const QImage& {
        auto it = haikei.find(s);
        if (it == haikei.end()) it = haikei.emplace(s, drawHaikei(s)).first;
        return it->second;
    };
    const QRgb black = kKeyBlack.rgb(), magenta = kKeyMagenta.rgb();

    std::vector<Picture> pictures{
        {"Haikei", Format::Bmp, {}, [&](int s) { return haikeiAt(s); }, 0},
        {"AboutHaikei", Format::Jpeg, {}, drawAboutHaikei, 0},
        {"Leaf", Format::Bmp, black, drawLeaf, 1},
    };
    for (int facing = 0; facing < 2; ++facing)
        for (int f = 0; f < kCrawlerFrames; ++f)
            pictures.push_back({QStringLiteral("Nyoro%1_%2").arg(facing).arg(f), Format::Bmp, magenta,
                                [facing, f](int s) { return drawCrawler(facing, f, s); }, 2 + facing});
    pictures.push_back({"FukidashiR", Format::Bmp, magenta, [](int s) { return drawBubble(BubbleSide::Right, s); }, 4});
    pictures.push_back({"FukidashiL", Format::Bmp, magenta, [](int s) { return drawBubble(BubbleSide::Left, s); }, 4});
    pictures.push_back({"FukidashiUpR", Format::Bmp, magenta,
                        [](int s) { return drawBubble(BubbleSide::Right, s, BubbleTail::Up); }, 4});
    pictures.push_back({"FukidashiUpL", Format::Bmp, magenta,
                        [](int s) { return drawBubble(BubbleSide::Left, s, BubbleTail::Up); }, 4});
    pictures.push_back({"AboutTitle", Format::Bmp, magenta, drawAboutTitle, 4});
    const std::pair<const char*, Banner> banners[] = {{"Title", Banner::Title},
                                                      {"GameOver", Banner::GameOver},
                                                      {"StageClear", Banner::StageClear},
                                                      {"Perfect", Banner::Perfect},
                                                      {"GameClear", Banner::GameClear}};
    // Not a structured binding: clang 14 (Debian 12) cannot capture one in a lambda.
    for (const auto& banner : banners) {
        const Banner which = banner.second;
        pictures.push_back({banner.first, Format::Bmp, magenta, [which](int s) { return drawBanner(which, s); }, 5});
    }
    pictures.push_back({"Rogo", Format::Jpeg, {}, [&](int s) { return drawRogo(haikeiAt(s), s, version); }, 6});
    pictures.push_back({"AboutRogo", Format::Jpeg, {}, [&](int s) { return drawAboutRogo(s, version); }, 6});

    std::vector<SheetItem> sheet;
    bool ok = true;
    for (const Picture& pic : pictures) {
        for (int scale : {1, 2}) {
            const QImage img = pic.draw(scale);
            const QString path = data.absoluteFilePath(fileName(pic, scale));
            const bool written = pic.format == Format::Bmp ? writeBmp24(img, path) : writeJpeg(img, path);
            if (!written) ok = fail("cannot write " + path);
            if (scale == 1) sheet.push_back({fileName(pic, 1), img, pic.key, pic.sheetRow});
        }
    }

    const std::pair<const char*, Sound> sounds[] = {{"seikai.wav", Sound::Seikai},       {"buzz02.wav", Sound::Buzz},
                                                    {"fanfare4.wav", Sound::StageClear}, {"fanfare2.wav", Sound::Perfect},
                                                    {"fanfare5.wav", Sound::GameClear},  {"ending1.wav", Sound::GameOver}};
    for (const auto& [name, which] : sounds)
        if (!writeText(encodeWav(synthesise(which)), data.absoluteFilePath(name))) ok = fail(QString("cannot write ") + name);

    const QDir icons(iconDir);
    if (!writeText(iconSvg(), icons.absoluteFilePath("mojimori.svg"))) ok = fail("cannot write mojimori.svg");
    // 48 and 256 for the desktop; 180, 192 and 512 for the browser game's home-screen icon.
    for (int size : {48, 180, 192, 256, 512})
        if (!writePng(iconImage(size), icons.absoluteFilePath(QStringLiteral("mojimori-%1.png").arg(size))))
            ok = fail("cannot write the icon PNGs");

    if (!writePng(contactSheet(sheet), sheetPath)) ok = fail("cannot write " + sheetPath);
    return ok ? 0 : 1;
}
