// Field visitors over JSON: the record and template fields as members of JSON objects.
#include "platform/JsonFields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "platform/JsonInput.h"
#include "platform/RichText.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The shortest text that reads back as the same float, stored as the double it denotes: the
// file then says 0.2 for 0.2f instead of the 0.20000000298023224 a plain widening would print.
ordered_json FloatJson(float f) {
    if (!std::isfinite(f)) return nullptr;  // JSON has no infinity or NaN; readers keep their default
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    // Reading goes text -> double -> float, and that double rounding misses for a rare value
    // (±0x1.5c87fap-84); then the exact widening, longer but faithful, is written instead.
    if (static_cast<float>(d) != f) d = static_cast<double>(f);
    return d;
}

const char* KindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "integer";
        case json::value_t::number_float: return "float";
        case json::value_t::string: return "string";
        case json::value_t::array: return "array";
        case json::value_t::object: return "object";
        default: return "unknown";
    }
}

// Integers only: a float member in an int field is a content fault, not something to round.
template <class Int>
bool IntegerIn(const json& j, Int& out, bool& outOfRange) {
    outOfRange = false;
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) {
            outOfRange = true;
            return false;
        }
        out = static_cast<Int>(u);
        return true;
    }
    if (j.is_number_integer()) {
        auto i = j.get<int64_t>();
        if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) {
            outOfRange = true;
            return false;
        }
        out = static_cast<Int>(i);
        return true;
    }
    return false;
}

bool FloatIn(const json& j, float& out) {
    if (!j.is_number()) return false;
    // Up to the point where rounding would give infinity: the shortest text of the largest
    // float (3.4028235e+38) is itself a little above it.
    constexpr double kOverflow = 0x1.ffffffp+127;
    const double d = j.get<double>();
    if (!(std::fabs(d) < kOverflow)) return false;
    out = static_cast<float>(d);
    return true;
}

// Fills `out` from an array of `minSize`..N numbers; the rest of `out` is left as it was.
template <size_t N>
bool FloatsIn(const json& j, size_t minSize, std::array<float, N>& out) {
    if (!j.is_array() || j.size() < minSize || j.size() > N) return false;
    std::array<float, N> tmp = out;
    for (size_t i = 0; i < j.size(); ++i)
        if (!FloatIn(j[i], tmp[i])) return false;
    out = tmp;
    return true;
}

// A text that held bytes that were not UTF-8 when its file was parsed (see JsonLimits).
bool MarkedBad(const std::string& s) { return s.find(kBadUtf8Mark) != std::string::npos; }

}  // namespace

std::string ColorToHex(const Color& c) {
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.R8(), c.G8(), c.B8(), c.A8());
    return buf;
}

// ---- writer ----

void JsonFieldWriter::Field(const char* name, bool& v) { out_[name] = v; }
void JsonFieldWriter::Field(const char* name, int32_t& v) { out_[name] = v; }
void JsonFieldWriter::Field(const char* name, int64_t& v) { out_[name] = v; }
void JsonFieldWriter::Field(const char* name, float& v) { out_[name] = FloatJson(v); }
void JsonFieldWriter::Field(const char* name, std::string& v) { out_[name] = v; }

void JsonFieldWriter::Field(const char* name, std::vector<bool>& v) {
    ordered_json a = ordered_json::array();
    for (bool b : v) a.push_back(b);
    out_[name] = std::move(a);
}

void JsonFieldWriter::Field(const char* name, std::vector<std::string>& v) {
    out_[name] = ordered_json(v);
}

void JsonFieldWriter::Field(const char* name, Vec2& v) {
    out_[name] = ordered_json::array({FloatJson(v.x), FloatJson(v.y)});
}

void JsonFieldWriter::Field(const char* name, Vec3& v) {
    out_[name] = ordered_json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
}

void JsonFieldWriter::Field(const char* name, Color& v) { out_[name] = ColorToHex(v); }
void JsonFieldWriter::Field(const char* name, RefBase& v) { out_[name] = v.path; }

void JsonFieldWriter::List(const char* name, ListAccess& list) {
    ordered_json a = ordered_json::array();
    for (size_t i = 0; i < list.Size(); ++i) {
        JsonFieldWriter element;
        list.VisitElement(i, element);
        a.push_back(element.Take());
    }
    out_[name] = std::move(a);
}

// ---- reader ----

JsonFieldReader::JsonFieldReader(const json& obj, std::string prefix)
    : obj_(obj), prefix_(std::move(prefix)) {
    if (!obj_.is_object()) {
        std::string where = prefix_;
        if (!where.empty() && where.back() == '.') where.pop_back();
        problems_.push_back((where.empty() ? "" : where + ": ") + "expected object, got " +
                            KindOf(obj_));
    }
}

const json* JsonFieldReader::Find(const char* name) const {
    if (!obj_.is_object()) return nullptr;
    auto it = obj_.find(name);
    return it == obj_.end() ? nullptr : &*it;
}

void JsonFieldReader::Problem(std::string_view name, std::string_view what) {
    problems_.push_back(prefix_ + std::string(name) + ": " + std::string(what));
}

void JsonFieldReader::TooLong(std::string_view name, size_t size) {
    Problem(name, std::to_string(size) + " entries, more than the " + std::to_string(kMaxListEntries) +
                      " any list may hold; only the first ones are read");
}

size_t JsonFieldReader::Capped(std::string_view name, const json& array) {
    // A longer list is cut, not refused: its first entries may still be the floor's real state.
    if (array.size() <= kMaxListEntries) return array.size();
    TooLong(name, array.size());
    return kMaxListEntries;
}

void JsonFieldReader::Expected(std::string_view name, std::string_view expected, const json& got) {
    Problem(name, "expected " + std::string(expected) + ", got " + KindOf(got));
}

void JsonFieldReader::Field(const char* name, bool& v) {
    const json* j = Find(name);
    if (!j) return;
    if (j->is_boolean())
        v = j->get<bool>();
    else
        Expected(name, "boolean", *j);
}

void JsonFieldReader::Field(const char* name, int32_t& v) {
    const json* j = Find(name);
    if (!j) return;
    bool outOfRange = false;
    if (IntegerIn(*j, v, outOfRange)) return;
    if (outOfRange)
        Problem(name, "integer " + j->dump() + " out of 32-bit range");
    else
        Expected(name, "integer", *j);
}

void JsonFieldReader::Field(const char* name, int64_t& v) {
    const json* j = Find(name);
    if (!j) return;
    bool outOfRange = false;
    if (IntegerIn(*j, v, outOfRange)) return;
    if (outOfRange)
        Problem(name, "integer " + j->dump() + " out of 64-bit range");
    else
        Expected(name, "integer", *j);
}

void JsonFieldReader::Field(const char* name, float& v) {
    const json* j = Find(name);
    if (!j) return;
    if (!FloatIn(*j, v)) Expected(name, "number in float range", *j);
}

void JsonFieldReader::Field(const char* name, std::string& v) {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_string()) return Expected(name, "string", *j);
    if (MarkedBad(j->get_ref<const std::string&>())) return Problem(name, "text is not valid UTF-8");
    v = j->get<std::string>();
}

void JsonFieldReader::Field(const char* name, std::vector<bool>& v) {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_array()) return Expected(name, "array", *j);
    const size_t n = Capped(name, *j);
    std::vector<bool> tmp;
    tmp.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const json& e = (*j)[i];
        if (!e.is_boolean())
            return Expected(std::string(name) + "[" + std::to_string(i) + "]", "boolean", e);
        tmp.push_back(e.get<bool>());
    }
    v = std::move(tmp);
}

void JsonFieldReader::Field(const char* name, std::vector<std::string>& v) {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_array()) return Expected(name, "array", *j);
    const size_t n = Capped(name, *j);
    std::vector<std::string> tmp;
    tmp.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const json& e = (*j)[i];
        if (!e.is_string())
            return Expected(std::string(name) + "[" + std::to_string(i) + "]", "string", e);
        if (MarkedBad(e.get_ref<const std::string&>()))
            return Problem(std::string(name) + "[" + std::to_string(i) + "]", "text is not valid UTF-8");
        tmp.push_back(e.get<std::string>());
    }
    v = std::move(tmp);
}

void JsonFieldReader::Field(const char* name, Vec2& v) {
    const json* j = Find(name);
    if (!j) return;
    std::array<float, 2> xy{v.x, v.y};
    if (!FloatsIn(*j, 2, xy)) return Expected(name, "array of 2 numbers", *j);
    v = Vec2(xy[0], xy[1]);
}

void JsonFieldReader::Field(const char* name, Vec3& v) {
    const json* j = Find(name);
    if (!j) return;
    // [x, y] is a position on the floor plane: z is 0, not whatever the field held before.
    std::array<float, 3> xyz{v.x, v.y, 0};
    if (!FloatsIn(*j, 2, xyz)) return Expected(name, "array of 2 or 3 numbers", *j);
    v = Vec3(xyz[0], xyz[1], xyz[2]);
}

void JsonFieldReader::Field(const char* name, Color& v) {
    const json* j = Find(name);
    if (!j) return;
    constexpr const char* kExpected = "colour (#RRGGBB, #RRGGBBAA, a name or [r,g,b(,a)] of 0..1)";
    if (j->is_string()) {
        const auto& text = j->get_ref<const std::string&>();
        if (ParseColorValue(text, v)) return;
        return Problem(name, std::string("expected ") + kExpected + ", got \"" + text + "\"");
    }
    std::array<float, 4> rgba{0, 0, 0, 1};
    bool inRange = FloatsIn(*j, 3, rgba);
    for (float ch : rgba) inRange = inRange && ch >= 0 && ch <= 1;
    if (!inRange) return Expected(name, kExpected, *j);
    v = Color{rgba[0], rgba[1], rgba[2], rgba[3]};
}

void JsonFieldReader::Field(const char* name, RefBase& v) {
    const json* j = Find(name);
    if (!j) return;
    if (j->is_string() && MarkedBad(j->get_ref<const std::string&>()))
        Problem(name, "path is not valid UTF-8");
    else if (j->is_string())
        v.path = j->get<std::string>();
    else if (j->is_null())
        v.path.clear();  // null is a natural way to say "no reference"
    else
        Expected(name, "string (resource path)", *j);
}

void JsonFieldReader::List(const char* name, ListAccess& list) {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_array()) return Expected(name, "array of objects", *j);
    const size_t n = Capped(name, *j);
    // The array replaces the list: every element starts from its constructor values, like a
    // record read from a file, whatever the list held before.
    list.Resize(0);
    list.Resize(n);
    for (size_t i = 0; i < n; ++i) {
        const std::string at = prefix_ + name + "[" + std::to_string(i) + "]";
        const json& e = (*j)[i];
        if (!e.is_object()) {
            problems_.push_back(at + ": expected object, got " + KindOf(e));
            continue;
        }
        JsonFieldReader element(e, at + ".");
        list.VisitElement(i, element);
        problems_.insert(problems_.end(), element.problems_.begin(), element.problems_.end());
    }
}
