// Field names by visiting a fresh behaviour's field list.
#include "app/ComponentFields.h"

#include <memory>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/FieldVisitor.h"
#include "platform/Instantiate.h"
#include "platform/Registry.h"
#include "platform/Resources.h"

namespace {

// Finds the field names that a behaviour class or a template offers. FieldNames is a visitor that
// ignores the values and collects the names in a set, so a repeated name counts once. OfClass runs
// it over a fresh instance, and OfTemplate joins those sets for the components of a template's
// root, calling itself for the template it extends.
class FieldNames final : public FieldVisitor {
public:
    std::set<std::string> names;
    void Field(const char* n, bool&) override { names.insert(n); }
    void Field(const char* n, int32_t&) override { names.insert(n); }
    void Field(const char* n, int64_t&) override { names.insert(n); }
    void Field(const char* n, float&) override { names.insert(n); }
    void Field(const char* n, std::string&) override { names.insert(n); }
    void Field(const char* n, std::vector<bool>&) override { names.insert(n); }
    void Field(const char* n, std::vector<std::string>&) override { names.insert(n); }
    void Field(const char* n, Vec2&) override { names.insert(n); }
    void Field(const char* n, Vec3&) override { names.insert(n); }
    void Field(const char* n, Color&) override { names.insert(n); }
    void Field(const char* n, RefBase&) override { names.insert(n); }
    void List(const char* n, ListAccess&) override { names.insert(n); }
};

}  // namespace

std::set<std::string> ComponentFields::OfClass(const std::string& type) {
    FieldNames v;
    if (std::unique_ptr<Behaviour> b = Registry::Create(type)) b->VisitFields(v);
    return v.names;
}

std::optional<std::set<std::string>> ComponentFields::OfTemplate(const std::string& path) {
    std::shared_ptr<Template> t = Resources::Instance().LoadTemplate(path);
    if (!t) return std::nullopt;
    std::set<std::string> out;
    const nlohmann::json& root = t->root();
    // A base template that cannot load adds no names; it does not turn the whole result into
    // nullopt, which is kept for the template asked for.
    if (root.contains("template") && root["template"].is_string())
        if (auto inner = OfTemplate(root["template"].get<std::string>())) out = *inner;
    // Names from the components join those of the base, and entries without a text "type" are
    // passed over.
    for (const nlohmann::json& c : root.value("components", nlohmann::json::array()))
        if (c.is_object() && c.contains("type") && c["type"].is_string()) out.merge(OfClass(c["type"].get<std::string>()));
    return out;
}
