// Parses palette-indexed text pictures (format in PixelArt.h) and fills RGBA surfaces from them.
#include "platform/PixelArt.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

// Pictures are sprites and icons; anything this large is a mistake in the file, not art.
constexpr int kMaxSide = 4096;
// With the side limit above, a picture at scale 16 can be at most 256 characters wide or high,
// since 256 * 16 = 4096.
constexpr int kMaxScale = 16;

// The default value is fully transparent black, which is what the word "transparent" parses to.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Line {
    int number;  // 1-based, for messages
    std::string text;
};

// Width and height count characters; scale is applied only when MakeSurface writes the pixels.
// This type is local to the parser and separate from the Picture class that owns finished
// surfaces.
struct Picture {
    int width = 0, height = 0, scale = 1;
    std::vector<std::vector<Rgba>> frames;  // row-major, unscaled
};

// Blank lines are kept in the list so that the numbers match the file.
std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t pos = 0;
    int number = 0;
    // The test is <= so that the text after the last newline counts as a line too: "a\n" gives "a"
    // and "", and an empty text gives one empty line.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // Trimming comes before the "----" and "====" comparisons and before widths are measured,
        // so files with CRLF line ends parse the same.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        lines.push_back({++number, std::move(line)});
        pos = end + 1;
    }
    return lines;
}

std::string At(int line) { return "line " + std::to_string(line) + ": "; }

// Bytes that do not print are shown in hex, so a stray tab reads as byte 0x09 and a UTF-8
// character is reported by its first byte.
std::string Quote(char c) {
    if (std::isprint(static_cast<unsigned char>(c))) return std::string("'") + c + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "byte 0x%02x", static_cast<unsigned char>(c));
    return buf;
}

// "#c8303080" gives 200, 48, 48 with alpha 128; hex digits may be in either case. Anything else
// returns nullopt, and the caller words the error.
std::optional<Rgba> ParseColour(const std::string& s) {
    if (s == "transparent") return Rgba{};
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    // Reads two hex digits, c8 as 12 * 16 + 8 = 200, and returns -1 for a bad digit, which no
    // valid pair can produce.
    auto hex = [&](size_t i) -> int {
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[k])));
            if (c >= '0' && c <= '9') v = v * 16 + (c - '0');
            else if (c >= 'a' && c <= 'f') v = v * 16 + (c - 'a' + 10);
            else return -1;
        }
        return v;
    };
    // Six digits mean an opaque colour.
    int r = hex(1), g = hex(3), b = hex(5), a = s.size() == 9 ? hex(7) : 255;
    if (r < 0 || g < 0 || b < 0 || a < 0) return std::nullopt;
    return Rgba{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                static_cast<uint8_t>(a)};
}

// Adds the entries found after offset `from` to a palette shared by all palette lines. It stops at
// the first bad entry; earlier ones stay stored, but Parse then gives up on the whole picture.
bool ParsePalette(const Line& line, size_t from, std::array<std::optional<Rgba>, 128>& palette,
                  std::string& error) {
    const std::string& t = line.text;
    size_t pos = from;
    while (pos < t.size()) {
        while (pos < t.size() && std::isspace(static_cast<unsigned char>(t[pos]))) ++pos;
        if (pos >= t.size()) break;
        size_t end = pos;
        while (end < t.size() && !std::isspace(static_cast<unsigned char>(t[end]))) ++end;
        std::string entry = t.substr(pos, end - pos);
        pos = end;
        const char c = entry[0];
        // Besides keeping the format unambiguous, this holds c within 33..126, so it is a valid
        // index into the 128 slots below even where char is signed.
        const bool goodChar = c > ' ' && c < 127 && c != '#' && c != '=';
        std::optional<Rgba> colour;
        // An entry such as "K=" is too short to hold a colour and falls through to the error with
        // `colour` empty.
        if (entry.size() >= 3 && entry[1] == '=') colour = ParseColour(entry.substr(2));
        if (!goodChar || !colour) {
            error = At(line.number) + "bad palette entry \"" + entry +
                    "\" (expected C=#RRGGBB, C=#RRGGBBAA or C=transparent, C a printable "
                    "character other than space, # and =)";
            return false;
        }
        // The slots outlive one line, so a repeat on a later palette line is caught as well.
        if (palette[static_cast<size_t>(c)]) {
            error = At(line.number) + "palette character " + Quote(c) + " is defined twice";
            return false;
        }
        palette[static_cast<size_t>(c)] = colour;
    }
    return true;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// One index runs through the lines twice over: the first loop consumes the header up to "----",
// the second carries on with the picture rows. The first error ends the parse and may leave `pic`
// partly filled, so callers use it only on success.
bool Parse(const std::string& text, Picture& pic, std::string& error) {
    std::vector<Line> lines = SplitLines(text);
    std::array<std::optional<Rgba>, 128> palette{};
    bool anyPalette = false;
    size_t i = 0;
    bool headerEnded = false;
    for (; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // Comments exist only in the header; among the rows a "#" is an unknown character, as it
        // can never be in the palette.
        if (line.text.empty() || line.text[0] == '#') continue;
        if (line.text == "----") {
            headerEnded = true;
            ++i;
            break;
        }
        // The 8 is the length of "palette:", so parsing starts just after the colon.
        if (StartsWith(line.text, "palette:")) {
            if (!ParsePalette(line, 8, palette, error)) return false;
            anyPalette = true;
        } else if (StartsWith(line.text, "scale:")) {
            std::string v = line.text.substr(6);
            size_t start = v.find_first_not_of(" \t");
            v = start == std::string::npos ? "" : v.substr(start);
            int scale = 0;
            // At most two digits are accepted, which also keeps std::stoi in range. Anything else,
            // "100" or "4x" for instance, leaves scale at 0 and is refused by the range check.
            bool digits = !v.empty() && v.size() <= 2;
            for (char c : v) digits = digits && std::isdigit(static_cast<unsigned char>(c));
            if (digits) scale = std::stoi(v);
            if (scale < 1 || scale > kMaxScale) {
                error = At(line.number) + "scale must be a whole number from 1 to " +
                        std::to_string(kMaxScale) + ", not \"" + v + "\"";
                return false;
            }
            pic.scale = scale;
        } else {
            error = At(line.number) + "unknown header line \"" + line.text +
                    "\" (expected palette:, scale: or ----)";
            return false;
        }
    }
    if (!headerEnded) {
        error = "missing the ---- line that ends the header";
        return false;
    }
    if (!anyPalette) {
        error = "no palette: line before ----";
        return false;
    }

    int frameNo = 1;
    // Remembered for messages about a whole frame. When nothing follows "----", the last line of
    // the text is named instead.
    int frameStartLine = i < lines.size() ? lines[i].number : static_cast<int>(lines.size());
    std::vector<Rgba> frame;
    int rows = 0;
    // Closes the frame being collected. The first frame sets the height and later ones must match
    // it; since this also runs at the end of the text, a trailing "====" is reported as a frame
    // without rows.
    auto finishFrame = [&](int atLine) {
        std::string where = "frame " + std::to_string(frameNo) + " (line " +
                            std::to_string(atLine) + "): ";
        if (rows == 0) {
            error = where + "no picture rows";
            return false;
        }
        if (pic.frames.empty()) {
            pic.height = rows;
        } else if (rows != pic.height) {
            error = where + "height " + std::to_string(rows) + " differs from frame 1's height " +
                    std::to_string(pic.height);
            return false;
        }
        pic.frames.push_back(std::move(frame));
        // A moved-from vector has no guaranteed content, so it is cleared before the next frame is
        // collected.
        frame.clear();
        rows = 0;
        return true;
    };
    for (; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.text.empty()) continue;
        // No picture row can look like this, because "=" is barred from the palette.
        if (line.text == "====") {
            if (!finishFrame(frameStartLine)) return false;
            ++frameNo;
            frameStartLine = line.number + 1;
            continue;
        }
        ++rows;
        const int width = static_cast<int>(line.text.size());
        std::string where = "frame " + std::to_string(frameNo) + ", row " + std::to_string(rows);
        // Zero means no row has been seen yet; rows are never empty here, so the first one sets a
        // width of at least 1 for all frames.
        if (pic.width == 0) {
            pic.width = width;
        } else if (width != pic.width) {
            error = where + " (line " + std::to_string(line.number) + "): width " +
                    std::to_string(width) + " differs from the first row's width " +
                    std::to_string(pic.width);
            return false;
        }
        for (int col = 0; col < width; ++col) {
            const unsigned char c = static_cast<unsigned char>(line.text[static_cast<size_t>(col)]);
            // The range test must come first, as the palette has only 128 slots.
            if (c >= 128 || !palette[c]) {
                error = where + ", column " + std::to_string(col + 1) + " (line " +
                        std::to_string(line.number) + "): unknown character " +
                        Quote(static_cast<char>(c)) + " (not in the palette)";
                return false;
            }
            frame.push_back(*palette[c]);
        }
    }
    if (!finishFrame(frameStartLine)) return false;
    // The limit applies to the scaled size: 300 characters pass at scale 1, but at scale 16 they
    // make 4800 pixels and are refused.
    if (pic.width * pic.scale > kMaxSide || pic.height * pic.scale > kMaxSide) {
        error = "picture is larger than " + std::to_string(kMaxSide) + " pixels on a side";
        return false;
    }
    return true;
}

// Returns a new surface that the caller must free, or null with `error` set. `frame` must hold
// width * height pixels, which Parse guarantees.
SDL_Surface* MakeSurface(const Picture& pic, const std::vector<Rgba>& frame, std::string& error) {
    const int w = pic.width * pic.scale, h = pic.height * pic.scale;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot create a surface: ") + SDL_GetError();
        return nullptr;
    }
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    // RGBA32 names the byte order in memory, so writing bytes is right on any host.
    auto* base = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, which may be larger than w * 4.
        uint8_t* row = base + static_cast<ptrdiff_t>(y) * surface->pitch;
        // Integer division repeats each source pixel: at scale 4, output rows 0 to 3 read source
        // row 0 and rows 4 to 7 read row 1. Columns work the same way below.
        const Rgba* src = &frame[static_cast<size_t>(y / pic.scale) * static_cast<size_t>(pic.width)];
        for (int x = 0; x < w; ++x) {
            const Rgba& p = src[x / pic.scale];
            row[4 * x + 0] = p.r;
            row[4 * x + 1] = p.g;
            row[4 * x + 2] = p.b;
            row[4 * x + 3] = p.a;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // Blending makes SDL honour the alpha channel when the surface is drawn.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return surface;
}

}  // namespace

// All or nothing: one frame that cannot be made discards the others.
std::vector<SDL_Surface*> LoadPixelArtFrames(const std::string& text, std::string& error) {
    error.clear();
    Picture pic;
    if (!Parse(text, pic, error)) return {};
    std::vector<SDL_Surface*> surfaces;
    for (const auto& frame : pic.frames) {
        SDL_Surface* s = MakeSurface(pic, frame, error);
        if (!s) {
            // The caller gets an empty list, so the surfaces made so far must be freed here.
            for (SDL_Surface* made : surfaces) SDL_FreeSurface(made);
            return {};
        }
        surfaces.push_back(s);
    }
    return surfaces;
}

SDL_Surface* LoadPixelArt(const std::string& text, std::string& error) {
    error.clear();
    Picture pic;
    if (!Parse(text, pic, error)) return nullptr;
    // A successful Parse has closed at least one frame, so front() is valid. Later frames are
    // parsed too, and an error in one of them fails this call.
    return MakeSurface(pic, pic.frames.front(), error);
}
