// Reading of the colour mark-up in player text, and line breaking.
#include "platform/RichText.h"

#include <array>
#include <cstdint>

namespace {

// Turns text with colour tags into runs of one colour, and plain text into lines that fit a width.
// ParseRichText walks the bytes, lets MatchOpen and ParseColorValue recognise tags, and hands the
// literal stretches between them to Emit, while a stack keeps the colours to return to. BreakLines
// cuts at newlines and gives each paragraph to BreakParagraph, which decodes it with
// NextCodePoint. The spans it writes are byte offsets, so they fit only the plain text they were
// measured on, not the text with its tags.
struct NamedColor {
    std::string_view name;
    // Packed as 0xRRGGBBAA, the layout FromRgba unpacks and the one an eight-digit hex value is
    // read into.
    uint32_t rgba;
};

// The usual names of interface mark-up. Green is the pure one, which reads better on the dark
// panels than the web's darker #008000.
constexpr std::array<NamedColor, 15> kNames{{
    {"red", 0xFF0000FF},    {"green", 0x00FF00FF},  {"blue", 0x0000FFFF},   {"yellow", 0xFFFF00FF},
    {"white", 0xFFFFFFFF},  {"black", 0x000000FF},  {"cyan", 0x00FFFFFF},   {"magenta", 0xFF00FFFF},
    {"grey", 0x808080FF},   {"gray", 0x808080FF},   {"orange", 0xFFA500FF}, {"purple", 0x800080FF},
    {"brown", 0xA52A2AFF},  {"lime", 0x00FF00FF},   {"clear", 0x00000000},
}};

// ASCII only and independent of the locale; the bytes of a multi-byte UTF-8 character come back
// unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// `at` must not lie past the end of `s`, or the unsigned subtraction would wrap round.
bool StartsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
    return s.size() - at >= prefix.size() && EqualsNoCase(s.substr(at, prefix.size()), prefix);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Red sits in the top byte and alpha in the lowest: 0xFFA500FF becomes 1, 165/255 (about 0.647), 0
// and 1.
Color FromRgba(uint32_t v) {
    return {static_cast<float>((v >> 24) & 0xFF) / 255.0f, static_cast<float>((v >> 16) & 0xFF) / 255.0f,
            static_cast<float>((v >> 8) & 0xFF) / 255.0f, static_cast<float>(v & 0xFF) / 255.0f};
}

// Whole code point ranges: the first holds kana and ideographs with their punctuation, the second
// Hangul syllables, and 0xFF00 to 0xFFEF the full-width forms. BreakParagraph may break beside any
// of these without a space.
bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not begin a line, and openers that must not end one.
bool NoBreakBefore(uint32_t c) {
    static constexpr std::u32string_view kSet = U"，。、；：！？）」』】》〉〕］｝”’…—～·%,.;:!?)]}";
    return kSet.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}
bool NoBreakAfter(uint32_t c) {
    static constexpr std::u32string_view kSet = U"（「『【《〈〔［｛“‘([{";
    return kSet.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

// Greedy: a line ends at the last place it may break before it would grow past the width.
void BreakParagraph(std::string_view s, size_t begin, size_t end, int width, const std::function<int(uint32_t)>& advance,
                    std::vector<LineSpan>& out) {
    if (width <= 0) {
        out.push_back({begin, end});
        return;
    }
    constexpr size_t kNone = std::string_view::npos;
    // brkEnd is where the line would stop and brkStart where the next would begin. They differ by
    // the spaces dropped between words, and both are kNone while the line has no place to break.
    size_t lineStart = begin, brkEnd = kNone, brkStart = kNone;
    int x = 0, brkX = 0;  // brkX: the width up to brkStart
    uint32_t prev = 0;
    bool havePrev = false;
    size_t i = begin;
    while (i < end) {
        size_t len = 1;
        // The text is cut at the paragraph's end, so an unfinished sequence there cannot take in
        // bytes that follow it.
        uint32_t cp = NextCodePoint(s.substr(0, end), i, len);
        if (cp == ' ' && i == lineStart && i != begin) {  // a wrapped line does not start with a space
            lineStart = i + len;
            i += len;
            havePrev = false;
            continue;
        }
        // A break between two characters drops nothing, so both marks are i, and brkX is the width
        // before cp is added.
        if (havePrev && prev != ' ' && i > lineStart && (IsCjk(prev) || IsCjk(cp)) && !NoBreakBefore(cp) && !NoBreakAfter(prev)) {
            brkEnd = brkStart = i;
            brkX = x;
        }
        int adv = advance(cp);
        if (cp == ' ' && x + adv > width && i > lineStart) {  // the space that does not fit ends the line
            // After earlier spaces the line ends where their run began, which brkEnd remembers, so
            // none of them trail.
            out.push_back({lineStart, havePrev && prev == ' ' && brkEnd != kNone ? brkEnd : i});
            lineStart = i + len;
            x = 0;
            brkStart = brkEnd = kNone;
            havePrev = false;
            i += len;
            continue;
        }
        // With a width of 5 and one unit per character, "ab cdef" overflows at e: "ab" is written,
        // the next line starts at c, and x falls from 5 to 2, the width of "cd" already passed.
        // With no place to break, the line is cut before the current character. A character wider
        // than the line still gets one, because i > lineStart then fails.
        while (x + adv > width && i > lineStart) {
            if (brkStart != kNone && brkStart > lineStart) {
                out.push_back({lineStart, brkEnd});
                lineStart = brkStart;
                x -= brkX;
            } else {
                out.push_back({lineStart, i});
                lineStart = i;
                x = 0;
            }
            brkStart = brkEnd = kNone;
        }
        x += adv;
        if (cp == ' ') {
            if (!(havePrev && prev == ' ')) brkEnd = i;  // a run of spaces all goes
            brkStart = i + len;
            brkX = x;
        }
        prev = cp;
        havePrev = true;
        i += len;
    }
    out.push_back({lineStart, end});
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Length of a well-formed opening tag at `at`, its colour in `out`; 0 when there is none.
size_t MatchOpen(std::string_view s, size_t at, Color& out) {
    if (!StartsWithNoCase(s, at, kOpen)) return 0;
    size_t start = at + kOpen.size();
    // Stopping at either bracket means an unfinished tag meets the next '<' and is refused, so it
    // stays literal without swallowing the tag after it.
    size_t end = s.find_first_of("<>", start);
    if (end == std::string_view::npos || s[end] != '>') return 0;
    if (!ParseColorValue(s.substr(start, end - start), out)) return 0;
    return end + 1 - at;
}

// Appends the bytes to the run of colour `c`, starting a run when the colour changes.
void Emit(std::vector<TextRun>& out, size_t& used, std::string_view bytes, const Color& c) {
    // Only the first `used` entries belong to this parse; those beyond are left from an earlier
    // one, so the last run is out[used - 1] and not out.back().
    if (used > 0 && out[used - 1].color == c) {
        out[used - 1].text.append(bytes);
        return;
    }
    if (used == out.size()) out.push_back({});
    out[used].text.assign(bytes);
    out[used].color = c;
    ++used;
}

}  // namespace

bool ParseColorValue(std::string_view v, Color& out) {
    if (!v.empty() && v.front() == '#') {
        std::string_view hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        uint32_t value = 0;
        for (char ch : hex) {
            int d = HexDigit(ch);
            if (d < 0) return false;
            value = value << 4 | static_cast<uint32_t>(d);
        }
        // Six digits carry no alpha, so a full one is shifted in: 00FF00 becomes 0x00FF00FF.
        if (hex.size() == 6) value = value << 8 | 0xFF;
        out = FromRgba(value);
        return true;
    }
    for (const NamedColor& n : kNames)
        if (EqualsNoCase(v, n.name)) {
            out = FromRgba(n.rgba);
            return true;
        }
    return false;
}

void ParseRichText(std::string_view s, Color base, std::vector<TextRun>& out) {
    size_t used = 0;
    std::vector<Color> outer;  // colours to return to, innermost last
    Color cur = base;
    size_t plainStart = 0;  // start of the literal bytes not yet emitted
    size_t i = 0;
    // Must run before `cur` changes, since the bytes up to a tag belong to the colour in force
    // ahead of it.
    auto flush = [&](size_t upTo) {
        if (upTo > plainStart) Emit(out, used, s.substr(plainStart, upTo - plainStart), cur);
    };
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        Color tag;
        if (size_t len = MatchOpen(s, i, tag)) {
            flush(i);
            outer.push_back(cur);
            // Scaled by `base` alone and not by the enclosing colour: with a base alpha of 0.5,
            // opaque tags come out at 0.5 however deep they nest.
            tag.a *= base.a;
            cur = tag;
            i += len;
            plainStart = i;
            continue;
        }
        if (!outer.empty() && StartsWithNoCase(s, i, kClose)) {
            flush(i);
            cur = outer.back();
            outer.pop_back();
            i += kClose.size();
            plainStart = i;
            continue;
        }
        ++i;  // a literal '<'
    }
    flush(s.size());
    // Drops the runs left over from a longer earlier text.
    out.resize(used);
}

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
    std::vector<TextRun> out;
    ParseRichText(text, base, out);
    return out;
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    for (const TextRun& r : ParseRichText(text, Color{})) plain += r.text;
    return plain;
}

// `i` must lie inside the text, as its byte is read before any check. The lead byte gives the
// length and its top bits, then each further byte adds six: E4 B8 AD starts as 4, becomes 0x138
// and ends as 0x4E2D.
uint32_t NextCodePoint(std::string_view s, size_t i, size_t& len) {
    auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    len = 1;
    uint8_t c = b(i);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0xFFFD;
    uint32_t cp = n == 1 ? c : c & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0xFFFD;
        cp = cp << 6 | (b(i + k) & 0x3F);
    }
    len = n;
    return cp;
}

// Empty text gives one empty line, and a newline at the end adds one: an "a" followed by a newline
// yields [0, 1) and [2, 2).
void BreakLines(std::string_view plain, int width, const std::function<int(uint32_t)>& advance, std::vector<LineSpan>& out) {
    out.clear();
    size_t p = 0;
    while (true) {
        size_t nl = plain.find('\n', p);
        size_t end = nl == std::string_view::npos ? plain.size() : nl;
        // The test end > p keeps an empty line from looking at a byte before its own start.
        size_t trimmed = end > p && plain[end - 1] == '\r' ? end - 1 : end;
        BreakParagraph(plain, p, trimmed, width, advance, out);
        if (nl == std::string_view::npos) break;
        p = nl + 1;
    }
}
