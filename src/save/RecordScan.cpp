// The quick record pass.
#include "save/RecordScan.h"

#include <charconv>
#include <cstdint>

#include "platform/Utf8.h"

namespace {
// Far inside what the full reader allows, so that whatever passes here passes there too.
constexpr int kMaxDepth = 12;
// Counts nested values as well as top-level ones across the whole text, 1,048,576 in all.
constexpr size_t kMaxValues = size_t{1} << 20;
// Integer and fraction digits count together, so -12.50 uses four.
constexpr size_t kMaxDigits = 30;
}  // namespace

// May stop at the end of the text, so callers check i_ again before reading a character.
void RecordScan::Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
}

// Expects i_ on the opening quote and leaves it just past the closing one. The view handed back
// points into the scanned text, so it lasts only as long as that text.
bool RecordScan::String(std::string_view* plain) {
    if (i_ >= s_.size() || s_[i_] != '"') return false;
    const size_t start = ++i_;
    bool escaped = false;
    while (i_ < s_.size()) {
        const auto c = static_cast<unsigned char>(s_[i_]);
        if (c == '"') {
            if (plain) *plain = escaped ? std::string_view() : s_.substr(start, i_ - start);
            ++i_;
            return true;
        }
        // JSON forbids raw control characters inside a string, so an unescaped line break ends the
        // scan here.
        if (c < 0x20) return false;
        if (c == '\\') {
            if (i_ + 1 >= s_.size()) return false;
            const char e = s_[i_ + 1];
            // \u escapes (and their surrogate rules) are left to the full reader.
            if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't') return false;
            escaped = true;
            // Steps over the backslash and its partner together, so an escaped quote is not taken
            // for the end of the string.
            i_ += 2;
            continue;
        }
        if (c >= 0x80) {
            const size_t n = Utf8SequenceAt(s_, i_);
            if (!n) return false;
            i_ += n;
            continue;
        }
        ++i_;
    }
    return false;
}

bool RecordScan::Number() {
    size_t digits = 0;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    auto isDigit = [&](size_t at) { return at < s_.size() && s_[at] >= '0' && s_[at] <= '9'; };
    if (!isDigit(i_)) return false;
    // A leading zero stands alone: for 012 the scan stops before the 1, and the caller then
    // refuses it because it wants a comma or a closing bracket.
    if (s_[i_] == '0') {
        ++i_;
        ++digits;
    } else {
        while (isDigit(i_)) ++i_, ++digits;
    }
    if (i_ < s_.size() && s_[i_] == '.') {
        ++i_;
        if (!isDigit(i_)) return false;
        while (isDigit(i_)) ++i_, ++digits;
    }
    // An exponent could overflow, which the full reader refuses.
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) return false;
    return digits <= kMaxDigits;
}

bool RecordScan::Literal(std::string_view word) {
    if (s_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
}

// Checks one value from its first character and leaves i_ just past it. Members starts at depth 1,
// so containers may open at depths 1 to 11; one at depth 12 is refused, though a plain value there
// passes.
bool RecordScan::Value(int depth) {
    if (++values_ > kMaxValues || i_ >= s_.size()) return false;
    switch (s_[i_]) {
        case '"': return String(nullptr);
        case 't': return Literal("true");
        case 'f': return Literal("false");
        case 'n': return Literal("null");
        case '[':
        case '{': {
            if (depth + 1 > kMaxDepth) return false;
            const bool object = s_[i_] == '{';
            const char close = object ? '}' : ']';
            ++i_;
            Space();
            // Empty containers are settled before the loop, so after a comma a value is required:
            // in [1,] the closing bracket reaches Number, which refuses it.
            if (i_ < s_.size() && s_[i_] == close) {
                ++i_;
                return true;
            }
            for (;;) {
                if (object) {
                    if (!String(nullptr)) return false;
                    Space();
                    if (i_ >= s_.size() || s_[i_] != ':') return false;
                    ++i_;
                    Space();
                }
                if (!Value(depth + 1)) return false;
                Space();
                if (i_ >= s_.size()) return false;
                if (s_[i_] == close) {
                    ++i_;
                    return true;
                }
                if (s_[i_] != ',') return false;
                ++i_;
                Space();
            }
        }
        default: return Number();
    }
}

std::optional<nlohmann::json> RecordScan::Plain(std::string_view token) {
    // The common members (a short integer, a text without escapes, a flag) are made directly,
    // of the same kind the parser gives them; anything else goes through the parser.
    if (token == "true") return nlohmann::json(true);
    if (token == "false") return nlohmann::json(false);
    if (token.size() >= 2 && token.front() == '"' && token.find('\\') == std::string_view::npos)
        return nlohmann::json(std::string(token.substr(1, token.size() - 2)));
    const bool negative = !token.empty() && token.front() == '-';
    const std::string_view digits = negative ? token.substr(1) : token;
    // Eighteen digits stay below the int64_t limit of about 9.22e18, so neither the conversion nor
    // the negation below can overflow.
    if (!digits.empty() && digits.size() <= 18 && digits.find_first_not_of("0123456789") == std::string_view::npos) {
        int64_t n = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (negative) return nlohmann::json(-n);
        // The parser stores non-negative integers as unsigned and negative ones as signed, so 7
        // and -7 take different types here as well.
        return nlohmann::json(static_cast<uint64_t>(n));
    }
    try {
        return nlohmann::json::parse(token);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// One failed check anywhere discards the whole result, including members already collected; an
// empty object gives an empty result rather than nothing.
std::optional<nlohmann::json> RecordScan::Members(std::string_view text, bool (*want)(std::string_view name)) {
    // Drops a UTF-8 byte order mark before the scanner is made, so that r.i_ indexes the same view
    // as text.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    RecordScan r(text);
    nlohmann::json out = nlohmann::json::object();
    r.Space();
    if (r.i_ >= text.size() || text[r.i_] != '{') return std::nullopt;
    ++r.i_;
    r.Space();
    bool empty = r.i_ < text.size() && text[r.i_] == '}';
    if (empty) ++r.i_;
    while (!empty) {
        std::string_view name;
        if (!r.String(&name)) return std::nullopt;
        const bool wanted = !name.empty() && want(name);
        r.Space();
        if (r.i_ >= text.size() || text[r.i_] != ':') return std::nullopt;
        ++r.i_;
        r.Space();
        const size_t from = r.i_;
        // Unwanted values are checked too, since their end must be found and a malformed one must
        // refuse the record.
        if (!r.Value(1)) return std::nullopt;
        if (wanted) {
            std::optional<nlohmann::json> v = Plain(text.substr(from, r.i_ - from));
            if (!v) return std::nullopt;
            out[std::string(name)] = std::move(*v);
        }
        r.Space();
        if (r.i_ >= text.size()) return std::nullopt;
        if (text[r.i_] == '}') {
            ++r.i_;
            break;
        }
        if (text[r.i_] != ',') return std::nullopt;
        ++r.i_;
        r.Space();
    }
    r.Space();
    // Only white space may follow the closing brace.
    if (r.i_ != text.size()) return std::nullopt;
    return out;
}
