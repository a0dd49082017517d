// The one JSON parser of every input.
#include "platform/JsonInput.h"

#include "platform/Utf8.h"

namespace {

// Walks the text once: depth and value count outside strings, UTF-8 inside them. Returns false
// with `error` set; `repaired` gets a copy of the text when strings had to be marked.
bool PreScan(std::string_view text, const JsonLimits& limits, std::string& error, std::string& repaired, bool& didRepair) {
    size_t depth = 0, values = 0;
    bool inString = false;
    size_t copiedUpTo = 0;
    didRepair = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0) {
            error = "NUL byte at offset " + std::to_string(i);
            return false;
        }
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character is never a quote that ends the string
                continue;
            }
            if (c == '"') {
                inString = false;
                continue;
            }
            if (c < 0x80) continue;
            const size_t n = Utf8SequenceAt(text, i);
            if (n) {
                i += n - 1;
                continue;
            }
            if (!limits.markBadUtf8) {
                error = "ill-formed UTF-8 in a string at offset " + std::to_string(i);
                return false;
            }
            // Every bad byte in a row becomes one mark.
            repaired.append(text.substr(copiedUpTo, i - copiedUpTo));
            repaired.append(kBadUtf8Mark);
            size_t j = i;
            while (j < text.size() && static_cast<unsigned char>(text[j]) >= 0x80 && Utf8SequenceAt(text, j) == 0) ++j;
            copiedUpTo = j;
            i = j - 1;
            didRepair = true;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > limits.maxDepth) {
                    error = "nested deeper than " + std::to_string(limits.maxDepth) + " levels at offset " + std::to_string(i);
                    return false;
                }
                ++values;
                break;
            case ']':
            case '}':
                if (depth) --depth;
                break;
            case ',': ++values; break;
            default: break;
        }
        if (values > limits.maxValues) {
            error = "more than " + std::to_string(limits.maxValues) + " values";
            return false;
        }
    }
    if (didRepair) repaired.append(text.substr(copiedUpTo));
    return true;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, const JsonLimits& limits) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string repaired;
    bool didRepair = false;
    if (!PreScan(text, limits, error, repaired, didRepair)) return std::nullopt;
    const std::string_view body = didRepair ? std::string_view(repaired) : text;
    try {
        return nlohmann::json::parse(body.begin(), body.end());
    } catch (const nlohmann::json::exception& e) {
        // The parser quotes the bytes it stopped at, which may be anything.
        error = ValidUtf8(e.what());
        return std::nullopt;
    }
}
