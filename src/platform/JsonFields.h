// Field visitors over JSON: the writer builds an object with its members in visit order, the
// reader fills fields from an object and keeps a list of the members it could not use.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/FieldVisitor.h"

// Writes every visited field as a member, in visit order, so a record's declaration order is
// its file's member order.
class JsonFieldWriter final : public FieldVisitor {
public:
    const nlohmann::ordered_json& Json() const { return out_; }
    nlohmann::ordered_json Take() { return std::move(out_); }

    void Field(const char* name, bool& v) override;
    void Field(const char* name, int32_t& v) override;
    void Field(const char* name, int64_t& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, std::vector<bool>& v) override;
    void Field(const char* name, std::vector<std::string>& v) override;
    void Field(const char* name, Vec2& v) override;
    void Field(const char* name, Vec3& v) override;
    void Field(const char* name, Color& v) override;
    void Field(const char* name, RefBase& v) override;
    void List(const char* name, ListAccess& list) override;

private:
    nlohmann::ordered_json out_ = nlohmann::ordered_json::object();
};

// Reads fields from a JSON object. A missing member leaves its field alone, so fields keep
// the values their constructor gave them; a member of the wrong kind also leaves its field
// alone and adds one line to Problems(), and reading goes on with the next field.
class JsonFieldReader final : public FieldVisitor {
public:
    // `prefix` starts every problem line; nested records get "listName[i].".
    explicit JsonFieldReader(const nlohmann::json& obj, std::string prefix = "");
    // The reader keeps a reference: a converted or temporary object would dangle.
    JsonFieldReader(const nlohmann::json&& obj, std::string prefix = "") = delete;
    JsonFieldReader(const nlohmann::ordered_json& obj, std::string prefix = "") = delete;

    const std::vector<std::string>& Problems() const { return problems_; }

    // Only this many entries of a list member are read (one problem line for the rest): far
    // above what any floor or template holds, and it keeps a hostile file from growing a record
    // without bound while the first entries, the real ones, still count.
    static constexpr size_t kMaxListEntries = 4096;

    void Field(const char* name, bool& v) override;
    void Field(const char* name, int32_t& v) override;
    void Field(const char* name, int64_t& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, std::vector<bool>& v) override;
    void Field(const char* name, std::vector<std::string>& v) override;
    void Field(const char* name, Vec2& v) override;
    void Field(const char* name, Vec3& v) override;
    void Field(const char* name, Color& v) override;
    void Field(const char* name, RefBase& v) override;
    void List(const char* name, ListAccess& list) override;

private:
    const nlohmann::json* Find(const char* name) const;
    void Problem(std::string_view name, std::string_view what);
    void Expected(std::string_view name, std::string_view expected, const nlohmann::json& got);
    void TooLong(std::string_view name, size_t size);
    // Entries of `array` to read: all, or the first kMaxListEntries with one problem line.
    size_t Capped(std::string_view name, const nlohmann::json& array);

    const nlohmann::json& obj_;
    std::string prefix_;
    std::vector<std::string> problems_;
};

// "#RRGGBBAA" in upper case, the form colours are written in. Colour texts are read with the
// text mark-up's ParseColorValue, so a name means the same in a field as in a dialogue line.
std::string ColorToHex(const Color& c);

template <class T>
nlohmann::ordered_json ToJson(T& rec) {
    JsonFieldWriter w;
    rec.VisitFields(w);
    return w.Take();
}

// Reads `j` over `rec` and returns the problems met (empty when every present member fitted).
template <class T>
std::vector<std::string> FromJson(const nlohmann::json& j, T& rec) {
    JsonFieldReader r(j);
    rec.VisitFields(r);
    return r.Problems();
}

template <class T>
std::vector<std::string> FromJson(const nlohmann::ordered_json& j, T& rec) {
    const nlohmann::json plain(j);
    return FromJson(plain, rec);
}
