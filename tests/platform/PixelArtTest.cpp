// Tests of the text picture loader: the shipped pictures, pixel colours and transparency,
// scaling, animation frames, line endings and the error messages.
#include "platform/PixelArt.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include "BuildPaths.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

// Deleter that lets a unique_ptr own an SDL surface, so a test that stops early at an ASSERT still
// frees its pictures.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Loads a text picture and takes ownership of each raw surface. A failed load is recorded without
// stopping the test and gives an empty vector, so callers check the size before they index.
std::vector<SurfacePtr> Frames(const std::string& text) {
    std::string error;
    std::vector<SurfacePtr> out;
    for (SDL_Surface* s : LoadPixelArtFrames(text, error)) out.emplace_back(s);
    EXPECT_FALSE(out.empty()) << error;
    return out;
}

Rgba PixelAt(SDL_Surface* s, int x, int y) {
    // Reads the four bytes in memory order, which is red, green, blue, alpha only for
    // SDL_PIXELFORMAT_RGBA32. Rows are stepped by pitch because SDL may pad them beyond 4 * w
    // bytes. x and y must lie inside the surface.
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

std::string ReadFile(const std::filesystem::path& p) {
    // Binary mode hands the line endings to the loader as they are on disk. A file that cannot be
    // opened reads as an empty string, which then shows up as a load error.
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::filesystem::path ArtDir() { return std::filesystem::path(TOWER_CONTENT_DIR) / "Art"; }

// Shared sample with two palette lines that add up, a transparent character, two opaque colours
// and one, h, whose eight digits carry their own alpha of 0x80.
const char* const kTwoByThree =
    "# two columns, three rows\n"
    "palette: .=transparent K=#1a1020 W=#F0E8D8\n"
    "palette: h=#c8303080\n"
    "----\n"
    "K.\n"
    "Wh\n"
    ".K\n";

TEST(PixelArtContent, EveryShippedPictureLoads) {
    // Counted because the loop would pass without checking anything in a folder that holds no .txt
    // file.
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ArtDir())) {
        if (entry.path().extension() != ".txt") continue;
        ++pictures;
        SCOPED_TRACE(entry.path().filename().string());
        std::string error;
        // Only EXPECT is used in this loop, so one run reports each broken picture by file name
        // instead of stopping at the first.
        std::vector<SDL_Surface*> frames = LoadPixelArtFrames(ReadFile(entry.path()), error);
        EXPECT_FALSE(frames.empty()) << error;
        for (SDL_Surface* s : frames) SDL_FreeSurface(s);
    }
    EXPECT_GT(pictures, 0);
}

TEST(PixelArtContent, TheGameFindsEveryPictureItNamesAtItsSize) {
    enum Cover { Opaque, Sprite };  // tiles cover their whole cell; sprites show what lies under
    struct Want {
        const char* name;
        int side;
        size_t frames;
        Cover cover;
    };
    // Name, side in pixels, frame count and cover for each picture. The side is the size after the
    // file's own scale has been applied, since it is compared with the loaded surface.
    const Want wants[] = {
        {"Hero", 64, 2, Sprite},         {"Dragon", 64, 2, Sprite},       {"Wall", 64, 1, Opaque},
        {"Ground", 64, 1, Opaque},       {"Ground2", 64, 1, Opaque},      {"Fly", 64, 1, Opaque},
        {"StairUp", 64, 1, Opaque},      {"StairDown", 64, 1, Opaque},    {"Logo", 64, 1, Sprite},
        {"IconHp", 32, 1, Sprite},       {"IconAttack", 32, 1, Sprite},   {"IconArmor", 32, 1, Sprite},
        {"IconCoin", 32, 1, Sprite},     {"IconRedKey", 32, 1, Sprite},   {"IconYellowKey", 32, 1, Sprite},
        {"IconBlueKey", 32, 1, Sprite},  {"IconFloor", 32, 1, Sprite},    {"IconSetting", 32, 1, Sprite},
        {"IconSave", 32, 1, Sprite},     {"IconMusic", 32, 1, Sprite},    {"IconSound", 32, 1, Sprite},
        {"DoorYellow", 64, 1, Opaque},   {"DoorBlue", 64, 1, Opaque},     {"DoorRed", 64, 1, Opaque},
        {"FalseWall", 64, 1, Opaque},    {"StairAward", 64, 1, Opaque},   {"Entrance", 64, 1, Opaque},
        {"KeyYellow", 64, 1, Sprite},    {"KeyBlue", 64, 1, Sprite},      {"KeyRed", 64, 1, Sprite},
        {"GemAttack", 64, 1, Sprite},    {"GemArmor", 64, 1, Sprite},     {"PotionSmall", 64, 1, Sprite},
        {"PotionBig", 64, 1, Sprite},    {"Coin", 64, 1, Sprite},         {"ToolMonster", 64, 1, Sprite},
        {"ToolStair", 64, 1, Sprite},    {"ToolFly", 64, 1, Sprite},      {"ToolMaxSpeed", 64, 1, Sprite},
        {"ToolDoubleCoin", 64, 1, Sprite}, {"ToolYZXZ", 64, 1, Sprite},   {"ToolMagicSword", 64, 1, Sprite},
        {"ToolMagicShield", 64, 1, Sprite}, {"ToolBollte", 64, 1, Sprite}, {"ToolBomb", 64, 1, Sprite},
        {"ToolTransfer", 64, 1, Sprite}, {"HeroWalk", 64, 4, Sprite},     {"RunTip", 64, 1, Sprite},
        {"CellCursor", 64, 1, Sprite},   {"DoorEff", 64, 4, Sprite},      {"AwardEff", 64, 4, Sprite},
        {"Lock", 32, 1, Sprite},         {"IconShop1", 32, 1, Sprite},    {"IconShop2", 32, 1, Sprite},
        {"IconBuyKey", 32, 1, Sprite},   {"IconSellKey", 32, 1, Sprite},  {"IconShieldShop", 32, 1, Sprite},
        {"IconSwordShop", 32, 1, Sprite},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.name);
        auto path = ArtDir() / (std::string(w.name) + ".txt");
        // Stops at the first missing file: reading it would yield empty text and a less helpful
        // message about the picture format.
        ASSERT_TRUE(std::filesystem::exists(path));
        auto frames = Frames(ReadFile(path));
        ASSERT_EQ(frames.size(), w.frames);
        for (const auto& f : frames) {
            EXPECT_EQ(f->w, w.side);
            EXPECT_EQ(f->h, w.side);
            // Counts pixels with alpha exactly 0. A half-transparent pixel is not counted, so
            // Opaque here means no fully clear pixel, and Sprite means at least one.
            int clear = 0;
            for (int y = 0; y < f->h; ++y)
                for (int x = 0; x < f->w; ++x) clear += PixelAt(f.get(), x, y)[3] == 0;
            if (w.cover == Opaque) EXPECT_EQ(clear, 0);
            else EXPECT_GT(clear, 0);
            EXPECT_LT(clear, f->w * f->h) << "an empty picture";
        }
        // Only the first two frames are compared, and one differing pixel is enough. The outer
        // loop ends after the row in which a difference was found.
        if (frames.size() > 1) {
            bool differ = false;
            for (int y = 0; y < w.side && !differ; ++y)
                for (int x = 0; x < w.side; ++x)
                    differ = differ || PixelAt(frames[0].get(), x, y) != PixelAt(frames[1].get(), x, y);
            EXPECT_TRUE(differ) << "animation frames are identical";
        }
    }
}

// A false wall must pass for the wall at a glance, yet differ somewhere for the sharp-eyed.
TEST(PixelArtContent, TheFalseWallDiffersFromTheWallInAFewPixelsOnly) {
    auto wall = Frames(ReadFile(ArtDir() / "Wall.txt"));
    auto fake = Frames(ReadFile(ArtDir() / "FalseWall.txt"));
    ASSERT_FALSE(wall.empty());
    ASSERT_FALSE(fake.empty());
    // The loops below run over the wall's size and read the false wall at the same coordinates, so
    // both sizes must match before any pixel is compared.
    ASSERT_EQ(wall[0]->w, fake[0]->w);
    ASSERT_EQ(wall[0]->h, fake[0]->h);
    int differ = 0;
    for (int y = 0; y < wall[0]->h; ++y)
        for (int x = 0; x < wall[0]->w; ++x) differ += PixelAt(wall[0].get(), x, y) != PixelAt(fake[0].get(), x, y);
    EXPECT_GT(differ, 0);
    // The limit is a twentieth of the area in whole numbers: a 64 x 64 picture has 4096 pixels,
    // 4096 / 20 is 204, so at most 203 may differ.
    EXPECT_LT(differ, wall[0]->w * wall[0]->h / 20);
}

TEST(PixelArt, EachCharacterBecomesItsPaletteColour) {
    std::string error;
    SurfacePtr s(LoadPixelArt(kTwoByThree, error));
    ASSERT_TRUE(s) << error;
    // PixelAt relies on this byte order, so the format is checked before any colour.
    EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(s->w, 2);
    EXPECT_EQ(s->h, 3);
    // Six-digit colours must come out with alpha 0xff, while the eight-digit h keeps its 0x80. The
    // transparent character gives zero in all four channels.
    const Rgba K{0x1a, 0x10, 0x20, 0xff}, W{0xf0, 0xe8, 0xd8, 0xff}, h{0xc8, 0x30, 0x30, 0x80},
        clear{0, 0, 0, 0};
    // Indexed by row first, then column, in the order the rows stand in the text.
    const Rgba want[3][2] = {{K, clear}, {W, h}, {clear, K}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(PixelAt(s.get(), x, y), want[y][x]) << x << "," << y;
}

TEST(PixelArt, ScaleRepeatsEveryPixelAsABlock) {
    for (int scale : {1, 3, 16}) {
        SCOPED_TRACE(scale);
        std::string text = kTwoByThree;
        // Puts a scale line just before the first separator, where the header ends. 16 is the
        // largest factor tried because 17 is among the refused inputs below.
        text.replace(text.find("----"), 4, "scale: " + std::to_string(scale) + "\n----");
        std::string error;
        SurfacePtr base(LoadPixelArt(kTwoByThree, error)), big(LoadPixelArt(text, error));
        ASSERT_TRUE(big) << error;
        ASSERT_EQ(big->w, 2 * scale);
        ASSERT_EQ(big->h, 3 * scale);
        // Whole-number division maps each block back to its source pixel: at scale 3, columns 0 to
        // 2 read base column 0 and columns 3 to 5 read column 1.
        for (int y = 0; y < big->h; ++y)
            for (int x = 0; x < big->w; ++x)
                ASSERT_EQ(PixelAt(big.get(), x, y), PixelAt(base.get(), x / scale, y / scale)) << x << "," << y;
    }
}

TEST(PixelArt, FramesComeBackInOrderAndTheSingleLoaderTakesTheFirst) {
    // The third frame starts with an empty line. It must not count as a row, or that frame would
    // be two rows high and no longer match the others.
    const std::string text =
        "palette: a=#ff0000 b=#0000ff\n"
        "scale: 2\n"
        "----\n"
        "ab\n"
        "====\n"
        "ba\n"
        "====\n"
        "\n"
        "bb\n";
    auto frames = Frames(text);
    ASSERT_EQ(frames.size(), 3u);
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const Rgba leftColumn[3] = {red, blue, blue}, rightColumn[3] = {blue, red, blue};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[i]->w, 4);
        EXPECT_EQ(frames[i]->h, 2);
        // (1, 1) is the last pixel of the left 2 x 2 block and (2, 0) the first column of the
        // right one, so a block of the wrong width or a swapped frame changes a colour.
        EXPECT_EQ(PixelAt(frames[i].get(), 1, 1), leftColumn[i]) << i;
        EXPECT_EQ(PixelAt(frames[i].get(), 2, 0), rightColumn[i]) << i;
    }
    std::string error;
    SurfacePtr first(LoadPixelArt(text, error));
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(PixelAt(first.get(), 0, 0), red);
}

TEST(PixelArt, WindowsLineEndingsAndTrailingSpacesReadTheSame) {
    std::string crlf;
    for (char c : std::string(kTwoByThree)) {
        // Each line end becomes two spaces, a carriage return and a newline, so the loader has to
        // drop the spaces in front of the carriage return as well.
        if (c == '\n') crlf += "  \r\n";
        else crlf += c;
    }
    auto a = Frames(kTwoByThree), b = Frames(crlf);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // Trailing spaces taken as pixels would make the second picture wider or have it refused.
    ASSERT_EQ(b[0]->w, a[0]->w);
    for (int y = 0; y < a[0]->h; ++y)
        for (int x = 0; x < a[0]->w; ++x) EXPECT_EQ(PixelAt(a[0].get(), x, y), PixelAt(b[0].get(), x, y));
}

TEST(PixelArt, BadPicturesAreRefusedNamingWhere) {
    // A valid two-line header, so that cases built on it can fail only in their picture rows.
    // Errors there are expected to count frames, rows and columns from 1.
    const std::string head = "palette: .=transparent K=#000000\n----\n";
    struct Case {
        std::string text;
        std::vector<std::string> mentions;
    };
    // Each text holds one mistake, and the message must contain all the listed fragments. A space
    // inside a row is an unknown character although trailing spaces are ignored, and a separator
    // with nothing after it opens an empty frame, which is refused.
    const Case cases[] = {
        {head + "KK.\nK.\n", {"row 2", "width 2", "3"}},
        {head + "K.K\nKZK\n", {"frame 1", "row 2", "column 2", "'Z'"}},
        {head + "KKK\n====\nK K\n", {"frame 2", "row 1", "column 2", "' '"}},
        {head + "KK\n====\nKK\nKK\n", {"frame 2", "height 2", "height 1"}},
        {head + "KK\n====\n", {"frame 2", "no picture rows"}},
        {head, {"no picture rows"}},
        {"palette: K=#000000\nKK\n", {"line 2", "unknown header line"}},
        {"palette: K=#000000\n", {"----"}},
        {"scale: 2\n----\nKK\n", {"palette"}},
        {"palette: K=#00000\n----\nK\n", {"line 1", "\"K=#00000\""}},
        {"palette: K=#00zz00\n----\nK\n", {"\"K=#00zz00\""}},
        {"palette: #=#000000\n----\n#\n", {"\"#=#000000\""}},
        {"palette: K=#000000 K=#ffffff\n----\nK\n", {"line 1", "'K'", "twice"}},
        {"palette: K=#000000\nscale: 0\n----\nK\n", {"line 2", "scale"}},
        {"palette: K=#000000\nscale: 17\n----\nK\n", {"scale", "17"}},
        {"palette: K=#000000\nscale: x\n----\nK\n", {"scale"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        SDL_Surface* single = LoadPixelArt(c.text, error);
        EXPECT_EQ(single, nullptr);
        // SDL_FreeSurface ignores null, so this does nothing when the load is refused as expected
        // and frees the surface when it is not.
        SDL_FreeSurface(single);
        std::string framesError;
        std::vector<SDL_Surface*> frames = LoadPixelArtFrames(c.text, framesError);
        EXPECT_TRUE(frames.empty());
        for (SDL_Surface* s : frames) SDL_FreeSurface(s);
        // Both loaders must word the refusal alike, so the fragments need checking against one
        // message only.
        EXPECT_EQ(error, framesError);
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
}

}  // namespace
