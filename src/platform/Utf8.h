// UTF-8 checks and repair: every text that reaches the log, the dump or a widget passes here,
// so a stray byte from a file shows as U+FFFD instead of failing a JSON writer.
#pragma once
#include <string>
#include <string_view>

// Length of the well-formed UTF-8 sequence at `i` (no overlongs, no surrogates, at most
// U+10FFFF), or 0 when the bytes there are not one.
size_t Utf8SequenceAt(std::string_view s, size_t i);

bool IsValidUtf8(std::string_view s);

// `s` with every ill-formed sequence (the maximal invalid prefix) replaced by `replacement`.
std::string ValidUtf8(std::string_view s, std::string_view replacement = "\xEF\xBF\xBD");
