// Colour mark-up in player text ("<color=red>...</color>", "<color=#RRGGBB>", "<color=#RRGGBBAA>",
// nested) and line breaking. Pure text handling with no drawing, so the renderer and the tests
// share one reading.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// Splits marked-up text into runs of one colour each, in order; adjacent runs of the same colour
// are merged and no run is empty. Anything that is not a well-formed colour tag, or a closing tag
// with no open colour, stays in the text as written. An unclosed tag colours the rest.
// The alpha of `base` multiplies every tag's alpha, so fading a text fades its coloured words too.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);
// The same into a vector the caller keeps (its strings' storage is reused).
void ParseRichText(std::string_view text, Color base, std::vector<TextRun>& out);

// The text a player sees: the mark-up that ParseRichText understands removed, the rest kept.
std::string StripRichText(std::string_view text);

// A colour value as written after "color=": a name or #RRGGBB / #RRGGBBAA. False when unknown.
bool ParseColorValue(std::string_view value, Color& out);

// The next code point of UTF-8 text at byte `i`; `len` gets its length in bytes. A malformed
// or cut sequence reads as U+FFFD one byte long, so a walk always moves on.
uint32_t NextCodePoint(std::string_view text, size_t i, size_t& len);

// One line of laid-out text: bytes [begin, end) of the plain text, without its line break.
struct LineSpan {
    size_t begin = 0, end = 0;
    bool operator==(const LineSpan&) const = default;
};

// Lines of plain text: one per "\n" (a "\r" before it dropped), and, when `width` > 0, broken
// wherever a line would grow wider than `width` as measured by `advance` (width of one code
// point). A line breaks at its last space (which goes), or between two characters when either
// is Chinese, Japanese or Korean, but never before closing punctuation or after an opening
// mark; a word longer than the line is cut where it must. Every line keeps at least one character.
void BreakLines(std::string_view plain, int width, const std::function<int(uint32_t)>& advance, std::vector<LineSpan>& out);
