// A quick pass over a record's text that picks out the members a caller wants, without building
// the others. It accepts only plain, well-formed records and gives up on anything unusual (an
// escape in a name, an exponent, deep nesting, stray bytes), so a caller that falls back to the
// full reader then gets exactly what that reader gives.
#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

class RecordScan {
public:
    // The object of the wanted top-level members (the last of repeated ones), or nothing when the
    // text is not a record this pass can vouch for.
    static std::optional<nlohmann::json> Members(std::string_view text, bool (*want)(std::string_view name));

private:
    explicit RecordScan(std::string_view text) : s_(text) {}
    // The value of one member's text, already checked by Value.
    static std::optional<nlohmann::json> Plain(std::string_view token);
    void Space();
    bool String(std::string_view* plain);  // `plain`: the text between the quotes
    bool Number();
    bool Literal(std::string_view word);
    bool Value(int depth);

    std::string_view s_;
    size_t i_ = 0;
    size_t values_ = 0;
};
