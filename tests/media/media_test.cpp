// Reads the generated media files directly (no Qt) and checks what the game
// relies on: exact formats and sizes, the transparent key colour, sprite
// frames that animate, bubble and banner geometry, and clean sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t le32(const Bytes& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t le16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
std::uint32_t be32(const Bytes& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kMagenta{255, 0, 255};

// An uncompressed 24-bit Windows bitmap, the only kind the game's loader is
// asked to read. `error` says why a file is not one.
struct Bmp {
    int width = 0, height = 0;
    std::string error;
    Bytes bytes;
    std::size_t offset = 0, stride = 0;
    bool bottomUp = true;

    // x from the left, y from the top.
    Rgb at(int x, int y) const
    {
        const int row = bottomUp ? height - 1 - y : y;
        const std::size_t i = offset + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(x) * 3;
        return {bytes[i + 2], bytes[i + 1], bytes[i]};
    }
    Rgb bottomLeft() const { return at(0, height - 1); }
};

Bmp readBmp(const fs::path& p)
{
    Bmp bmp;
    bmp.bytes = readFile(p);
    const Bytes& b = bmp.bytes;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return bmp.error = "not a BMP", bmp;
    if (le32(b, 2) != b.size()) bmp.error = "size field differs from the file size";
    if (le32(b, 14) != 40) bmp.error = "not a BITMAPINFOHEADER";
    if (le16(b, 26) != 1 || le16(b, 28) != 24) return bmp.error = "not 24 bits per pixel", bmp;
    if (le32(b, 30) != 0) return bmp.error = "compressed", bmp;
    bmp.width = static_cast<std::int32_t>(le32(b, 18));
    const auto h = static_cast<std::int32_t>(le32(b, 22));
    bmp.bottomUp = h > 0;
    bmp.height = std::abs(h);
    bmp.offset = le32(b, 10);
    bmp.stride = (static_cast<std::size_t>(bmp.width) * 3 + 3) & ~std::size_t(3);
    if (bmp.offset + bmp.stride * static_cast<std::size_t>(bmp.height) > b.size()) bmp.error = "pixel data truncated";
    return bmp;
}

struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
};

// Frame size from the first start-of-frame marker of a JPEG.
std::optional<Size> jpegSize(const fs::path& p)
{
    const Bytes b = readFile(p);
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8 || b[b.size() - 2] != 0xFF || b[b.size() - 1] != 0xD9)
        return std::nullopt;
    std::size_t i = 2;
    while (i + 9 < b.size()) {
        if (b[i] != 0xFF) return std::nullopt;
        const std::uint8_t m = b[i + 1];
        const std::size_t len = (b[i + 2] << 8) | b[i + 3];
        if (m == 0xC0 || m == 0xC1 || m == 0xC2)
            return Size{(b[i + 7] << 8) | b[i + 8], (b[i + 5] << 8) | b[i + 6]};
        i += 2 + len;
    }
    return std::nullopt;
}

std::optional<Size> pngSize(const fs::path& p)
{
    const Bytes b = readFile(p);
    static const std::array<std::uint8_t, 8> sig{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() < 24 || !std::equal(sig.begin(), sig.end(), b.begin())) return std::nullopt;
    if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return std::nullopt;
    return Size{static_cast<int>(be32(b, 16)), static_cast<int>(be32(b, 20))};
}

struct Wav {
    std::string error;
    int rate = 0;
    std::vector<std::int16_t> samples;
    double seconds() const { return rate ? double(samples.size()) / rate : 0; }
};

Wav readWav(const fs::path& p)
{
    Wav w;
    const Bytes b = readFile(p);
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return w.error = "not RIFF/WAVE", w;
    bool fmt = false;
    for (std::size_t i = 12; i + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(i) + 4);
        const std::size_t len = le32(b, i + 4);
        if (i + 8 + len > b.size()) return w.error = "chunk " + id + " truncated", w;
        if (id == "fmt ") {
            if (le16(b, i + 8) != 1) return w.error = "not PCM", w;
            if (le16(b, i + 10) != 1) return w.error = "not mono", w;
            if (le16(b, i + 22) != 16) return w.error = "not 16-bit", w;
            w.rate = static_cast<int>(le32(b, i + 12));
            fmt = true;
        } else if (id == "data") {
            if (!fmt) return w.error = "data before fmt", w;
            for (std::size_t k = 0; k + 1 < len; k += 2)
                w.samples.push_back(static_cast<std::int16_t>(le16(b, i + 8 + k)));
        }
        i += 8 + len + (len & 1);
    }
    if (!fmt) w.error = "no fmt chunk";
    return w;
}

const fs::path kData = MEDIA_DATA_DIR;

std::string twoX(const std::string& name)
{
    const auto dot = name.rfind('.');
    return name.substr(0, dot) + "@2x" + name.substr(dot);
}

// ---------------------------------------------------------------- pictures

struct PictureCase {
    std::string name;
    int w, h;             // exact size at 1x; 0 = free within the limits below
    int maxW, maxH;       // limits when the size is free
    std::optional<Rgb> key;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

std::vector<PictureCase> bitmaps()
{
    std::vector<PictureCase> v{
        {"Haikei.bmp", 740, 500, 0, 0, std::nullopt},
        {"Leaf.bmp", 70, 38, 0, 0, kBlack},
        {"FukidashiR.bmp", 0, 0, 400, 300, kMagenta},
        {"FukidashiL.bmp", 0, 0, 400, 300, kMagenta},
        {"FukidashiUpR.bmp", 0, 0, 400, 300, kMagenta},
        {"FukidashiUpL.bmp", 0, 0, 400, 300, kMagenta},
        {"AboutTitle.bmp", 0, 0, 393, 140, kMagenta},
        // Banners: centred over the 748-px window, must leave the answer row
        // free at top 70 and stay inside the client area.
        {"Title.bmp", 0, 0, 600, 170, kMagenta},
        {"GameOver.bmp", 0, 0, 600, 170, kMagenta},
        {"StageClear.bmp", 0, 0, 600, 170, kMagenta},
        {"Perfect.bmp", 0, 0, 600, 170, kMagenta},
        {"GameClear.bmp", 0, 0, 600, 170, kMagenta},
    };
    // The crawler sits 10 px left of its leaf and must leave the character
    // label (leaf left + 25) mostly visible, and not stand taller than the leaf.
    for (int facing = 0; facing < 2; ++facing)
        for (int f = 0; f < 5; ++f)
            v.push_back({"Nyoro" + std::to_string(facing) + "_" + std::to_string(f) + ".bmp", 0, 0, 36, 33, kMagenta});
    return v;
}

class BitmapFile : public ::testing::TestWithParam<PictureCase> {};

TEST_P(BitmapFile, IsUncompressed24BitWithTheRightSizeAndKey)
{
    const PictureCase& c = GetParam();
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale == 1 ? c.name : twoX(c.name));
        const Bmp bmp = readBmp(kData / (scale == 1 ? c.name : twoX(c.name)));
        ASSERT_EQ(bmp.error, "");
        if (c.w) {
            EXPECT_EQ(bmp.width, c.w * scale);
            EXPECT_EQ(bmp.height, c.h * scale);
        } else {
            EXPECT_GT(bmp.width, 0);
            EXPECT_LE(bmp.width, c.maxW * scale);
            EXPECT_LE(bmp.height, c.maxH * scale);
        }
        if (c.key) {
            EXPECT_EQ(bmp.bottomLeft(), *c.key) << "the game takes the bottom-left pixel as the transparent colour";
        }
    }
}

TEST_P(BitmapFile, DoubleSizeIsExactlyTwiceAndDrawnNotUpscaled)
{
    const PictureCase& c = GetParam();
    const Bmp one = readBmp(kData / c.name);
    const Bmp two = readBmp(kData / twoX(c.name));
    ASSERT_EQ(one.error, "");
    ASSERT_EQ(two.error, "");
    EXPECT_EQ(two.width, one.width * 2);
    EXPECT_EQ(two.height, one.height * 2);
    // A plain pixel-doubling copy has every 2x2 block flat; a real redraw
    // has plenty of blocks with inner detail.
    int detailed = 0;
    for (int y = 0; y + 1 < two.height; y += 2)
        for (int x = 0; x + 1 < two.width; x += 2)
            if (!(two.at(x, y) == two.at(x + 1, y) && two.at(x, y) == two.at(x, y + 1) &&
                  two.at(x, y) == two.at(x + 1, y + 1)))
                ++detailed;
    EXPECT_GT(detailed, one.width * one.height / 50);
}

// Only the exact key is transparent in the game, so an edge blended towards
// magenta would show as a pink halo on the paper.
class MagentaKeyedFile : public ::testing::TestWithParam<PictureCase> {};

TEST_P(MagentaKeyedFile, HasNoPinkHalo)
{
    const PictureCase& c = GetParam();
    for (const std::string& name : {c.name, twoX(c.name)}) {
        const Bmp bmp = readBmp(kData / name);
        ASSERT_EQ(bmp.error, "");
        int halo = 0;
        for (int y = 0; y < bmp.height; ++y)
            for (int x = 0; x < bmp.width; ++x) {
                const Rgb p = bmp.at(x, y);
                if (!(p == kMagenta) && p.r > 170 && p.b > 170 && p.g < 110) ++halo;
            }
        EXPECT_EQ(halo, 0) << name;
    }
}

std::vector<PictureCase> magentaKeyed()
{
    std::vector<PictureCase> v;
    for (const PictureCase& c : bitmaps())
        if (c.key == kMagenta) v.push_back(c);
    return v;
}

std::string caseName(const ::testing::TestParamInfo<PictureCase>& info)
{
    std::string n = info.param.name.substr(0, info.param.name.find('.'));
    std::replace(n.begin(), n.end(), '_', 'x');
    return n;
}

INSTANTIATE_TEST_SUITE_P(Media, BitmapFile, ::testing::ValuesIn(bitmaps()), caseName);
INSTANTIATE_TEST_SUITE_P(Media, MagentaKeyedFile, ::testing::ValuesIn(magentaKeyed()), caseName);

TEST(Leaf, CharacterLabelAreaLiesOnTheLeafAndIsLight)
{
    for (int scale : {1, 2}) {
        const Bmp leaf = readBmp(kData / (scale == 1 ? "Leaf.bmp" : "Leaf@2x.bmp"));
        ASSERT_EQ(leaf.error, "");
        // The 29-px character drawn at (+25, +5) inks roughly x 27..54, y 8..32.
        double lum = 0;
        int n = 0, holes = 0;
        for (int y = 8 * scale; y < 32 * scale; ++y)
            for (int x = 27 * scale; x < 54 * scale; ++x) {
                const Rgb p = leaf.at(x, y);
                if (p == kBlack) ++holes;
                lum += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
                ++n;
            }
        EXPECT_EQ(holes, 0) << "transparent holes under the character";
        EXPECT_GT(lum / n, 120.0) << "too dark for a black character";
    }
}

// Bubble geometry: the text label (180 x 117 at +65, +15) must lie on the
// body, and the tail must reach towards the crawler, which for R is to the
// lower left of the picture and for L below it at W-85 .. W-50. The tail-up
// pictures shown below a crawler on the top row are the same turned over: the
// label at +65, +(H-15-117), the tail reaching the top edge.
TEST(Bubble, TextAreaIsInsideTheBodyAndTheTailPointsAtTheCrawler)
{
    for (const char* stem : {"R", "L", "UpR", "UpL"})
        for (int scale : {1, 2}) {
            const std::string name = std::string("Fukidashi") + stem + (scale == 1 ? ".bmp" : "@2x.bmp");
            SCOPED_TRACE(name);
            const bool up = stem[0] == 'U';
            const char side = up ? stem[2] : stem[0];
            const Bmp b = readBmp(kData / name);
            ASSERT_EQ(b.error, "");
            ASSERT_GE(b.width, (65 + 180 + 8) * scale);
            ASSERT_GE(b.height, (15 + 117 + 8) * scale);
            const int textTop = up ? b.height / scale - 15 - 117 : 15;
            const int margin = 4 * scale;
            int keyInside = 0;
            for (int y = textTop * scale - margin; y < (textTop + 117) * scale + margin; ++y)
                for (int x = 65 * scale - margin; x < (65 + 180) * scale + margin; ++x)
                    if (b.at(x, y) == kMagenta) ++keyInside;
            EXPECT_EQ(keyInside, 0);

            // Where the two rows at the crawler's edge are painted: that is the tail tip.
            int minX = b.width, maxX = -1;
            const int firstRow = up ? 0 : b.height - 2;
            for (int y = firstRow; y < firstRow + 2; ++y)
                for (int x = 0; x < b.width; ++x)
                    if (!(b.at(x, y) == kMagenta)) {
                        minX = std::min(minX, x);
                        maxX = std::max(maxX, x);
                    }
            ASSERT_GE(maxX, 0) << "the tail does not reach the edge next to the crawler, so it does not touch the sprite";
            const int w1 = b.width / scale;
            if (side == 'R') {
                EXPECT_LT(minX, 12 * scale) << "R's tail should end at the picture's left, nearest the crawler";
            } else {
                EXPECT_GE(minX, (w1 - 85) * scale);
                EXPECT_LE(maxX, (w1 - 50) * scale) << "L's tail should end at the crawler";
            }
        }
}

TEST(Crawler, FramesAnimateAndBothDirectionsShareOneSize)
{
    auto frame = [](int facing, int f, int scale) {
        return readBmp(kData / ("Nyoro" + std::to_string(facing) + "_" + std::to_string(f) + (scale == 1 ? ".bmp" : "@2x.bmp")));
    };
    for (int scale : {1, 2}) {
        const Bmp first = frame(0, 0, scale);
        ASSERT_EQ(first.error, "");
        EXPECT_GE(first.width, 34 * scale);
        for (int facing = 0; facing < 2; ++facing) {
            std::vector<Bmp> frames;
            for (int f = 0; f < 5; ++f) {
                frames.push_back(frame(facing, f, scale));
                ASSERT_EQ(frames.back().error, "");
                EXPECT_EQ(frames.back().width, first.width);
                EXPECT_EQ(frames.back().height, first.height);
            }
            for (int a = 0; a < 5; ++a)
                for (int b = a + 1; b < 5; ++b)
                    EXPECT_NE(frames[a].bytes, frames[b].bytes) << "facing " << facing << ": frames " << a << " and " << b << " are the same";
        }
        EXPECT_NE(frame(0, 2, scale).bytes, frame(1, 2, scale).bytes) << "left and right facing look the same";
    }
}

TEST(Jpeg, PicturesHaveTheirSizes)
{
    struct Case {
        const char* name;
        Size size;
    };
    const Case cases[] = {{"Rogo.jpg", {250, 30}}, {"AboutHaikei.jpg", {393, 226}}, {"AboutRogo.jpg", {249, 33}}};
    for (const Case& c : cases)
        for (int scale : {1, 2}) {
            const std::string name = scale == 1 ? c.name : twoX(c.name);
            const auto size = jpegSize(kData / name);
            ASSERT_TRUE(size.has_value()) << name << " is not a JPEG";
            EXPECT_EQ(*size, (Size{c.size.w * scale, c.size.h * scale})) << name;
        }
}

// ---------------------------------------------------------------- sounds

struct SoundCase {
    std::string name;
    double minSeconds, maxSeconds;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class SoundFile : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFile, IsCleanPcmOfTheRightLength)
{
    const SoundCase& c = GetParam();
    const Wav w = readWav(kData / c.name);
    ASSERT_EQ(w.error, "");
    EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << w.rate;
    ASSERT_FALSE(w.samples.empty());
    EXPECT_GE(w.seconds(), c.minSeconds);
    EXPECT_LE(w.seconds(), c.maxSeconds);

    int peak = 0;
    double sq = 0;
    for (std::int16_t s : w.samples) {
        peak = std::max(peak, std::abs(int(s)));
        sq += double(s) * s;
    }
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(peak, 16000) << "far too quiet";
    EXPECT_GT(std::sqrt(sq / double(w.samples.size())), 1000.0) << "nearly silent";

    // A sound that starts or stops on a non-zero sample clicks.
    const std::size_t edge = static_cast<std::size_t>(w.rate) / 1000;  // 1 ms
    for (std::size_t i = 0; i < edge; ++i) {
        EXPECT_LT(std::abs(int(w.samples[i])), 1000) << "start, sample " << i;
        EXPECT_LT(std::abs(int(w.samples[w.samples.size() - 1 - i])), 1000) << "end, sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Media, SoundFile,
                         ::testing::Values(SoundCase{"seikai.wav", 0.3, 1.0}, SoundCase{"buzz02.wav", 0.3, 1.0},
                                           SoundCase{"fanfare4.wav", 1.5, 2.6}, SoundCase{"fanfare2.wav", 1.5, 4.0},
                                           SoundCase{"fanfare5.wav", 2.5, 5.0}, SoundCase{"ending1.wav", 0.8, 3.0}),
                         [](const auto& info) { return info.param.name.substr(0, info.param.name.find('.')); });

TEST(Sounds, FanfaresGrowFromStageClearToPerfectToGameClear)
{
    const double stage = readWav(kData / "fanfare4.wav").seconds();
    const double perfect = readWav(kData / "fanfare2.wav").seconds();
    const double game = readWav(kData / "fanfare5.wav").seconds();
    EXPECT_LT(stage, perfect);
    EXPECT_LT(perfect, game);
}

// ---------------------------------------------------------------- icons, sheet

TEST(Desktop, IconsAndContactSheetExist)
{
    const fs::path icons = MEDIA_ICON_DIR;
    EXPECT_EQ(pngSize(icons / "mojimori-48.png"), (Size{48, 48}));
    EXPECT_EQ(pngSize(icons / "mojimori-256.png"), (Size{256, 256}));
    const Bytes svg = readFile(icons / "mojimori.svg");
    const std::string text(svg.begin(), svg.end());
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("viewBox=\"0 0 256 256\""), std::string::npos);
    EXPECT_NE(text.find("</svg>"), std::string::npos);
    const auto sheet = pngSize(MEDIA_CONTACT_SHEET);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_GT(sheet->w, 740);
}

// ---------------------------------------------------------------- the generator

// Runs the generator twice into fresh folders holding a user's saved game and
// settings: the outputs must match byte for byte and the user files must be
// left exactly as they were.
TEST(Generator, IsDeterministicAndLeavesUserFilesAlone)
{
    const fs::path root = fs::temp_directory_path() / ("mojimori_media_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::vector<std::pair<std::string, std::string>> userFiles{
        {"record2.dat", std::string(688, '\x5a')}, {"Settei2.ini", "[Font]\nName=x\n"}, {"Font2.dat", "\x01"}};
    std::array<fs::path, 2> dirs{root / "a" / "data", root / "b" / "data"};
    for (const fs::path& d : dirs) {
        fs::create_directories(d);
        for (const auto& [name, content] : userFiles) std::ofstream(d / name, std::ios::binary) << content;
        const std::string cmd = "QT_QPA_PLATFORM=offscreen '" + std::string(MEDIA_GENERATOR) + "' '" + d.string() + "' > '" +
                                (d.parent_path() / "log.txt").string() + "' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    for (const auto& [name, content] : userFiles) {
        const Bytes b = readFile(dirs[0] / name);
        EXPECT_EQ(std::string(b.begin(), b.end()), content) << name << " was changed";
    }
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(dirs[0])) {
        const fs::path other = dirs[1] / entry.path().filename();
        ASSERT_TRUE(fs::exists(other)) << other;
        EXPECT_EQ(readFile(entry.path()), readFile(other)) << entry.path().filename() << " differs between runs";
        ++compared;
    }
    for (const char* f : {"icons/mojimori.svg", "icons/mojimori-256.png", "contact_sheet.png"})
        EXPECT_EQ(readFile(root / "a" / f), readFile(root / "b" / f)) << f;
    // Output files plus the three user files; a missing output fails here.
    EXPECT_EQ(compared, 25 * 2 + 6 + 3);
    // The same list of files as the build produced.
    for (const auto& entry : fs::directory_iterator(dirs[0]))
        if (entry.path().extension() != ".dat" && entry.path().extension() != ".ini") {
            EXPECT_TRUE(fs::exists(kData / entry.path().filename())) << entry.path().filename();
        }
    fs::remove_all(root);
}

}  // namespace
