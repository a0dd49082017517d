// The field names a behaviour or a template offers, for the rules on fields written in content.
#pragma once
#include <optional>
#include <set>
#include <string>

class ComponentFields {
public:
    // The fields of a registered behaviour class; empty for an unknown one.
    static std::set<std::string> OfClass(const std::string& type);
    // The fields offered by the root components of a template (and the template it extends), or
    // nothing when it cannot load.
    static std::optional<std::set<std::string>> OfTemplate(const std::string& path);
};
