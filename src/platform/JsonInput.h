// The one JSON parser of every input: scripts, saves, content and the stdin of sub-commands.
// A bracket pre-scan refuses what would exhaust the stack or memory before the parser sees it.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

struct JsonLimits {
    // Deeper nesting is refused: the parser recurses once per level.
    size_t maxDepth = 256;
    // Upper bound on the values (array elements and object members) of the whole text.
    size_t maxValues = static_cast<size_t>(-1);
    // Ill-formed UTF-8 inside a string is replaced by kBadUtf8Mark instead of failing the
    // whole text, so a record reader can refuse only the field that holds it.
    bool markBadUtf8 = false;
};

// U+FDD0, a code point Unicode reserves for internal use: it stands where a string of the
// input held bytes that were not UTF-8.
inline constexpr std::string_view kBadUtf8Mark = "\xEF\xB7\x90";

// The parsed value, or nothing and `error` set (valid UTF-8, no raw input bytes in it). A
// leading byte-order mark is skipped; a NUL byte anywhere or anything but whitespace after the
// value is an error.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, const JsonLimits& limits = {});
