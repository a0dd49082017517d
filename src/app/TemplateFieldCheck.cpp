// The template builder's own problems, then the fields of each node, depth first.
#include "app/TemplateFieldCheck.h"

#include "app/ComponentFields.h"
#include "app/DialogueValues.h"
#include "platform/Instantiate.h"
#include "platform/Registry.h"

using nlohmann::json;

// Builds the template once to collect the builder's problems, then walks its JSON from the root.
// Nodes calls itself for each child and hands down the path that findings are reported under, so
// the empty path marks the root.
void TemplateFieldCheck::Template(const CheckedTemplate& t, CheckFindings& out) {
    for (const std::string& p : CheckTemplate(::Template(t.resource, t.file, t.json))) out.Line(p);
    Nodes(t.file, t.json, "", out);
}

void TemplateFieldCheck::Nodes(const std::string& file, const json& node, const std::string& path, CheckFindings& out) {
    if (!node.is_object()) return;
    std::string here = path.empty() ? node.value("name", std::string("(root)")) : path;
    for (const json& c : node.value("components", json::array())) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
        std::string type = c["type"].get<std::string>();
        if (!Registry::Has(type)) continue;  // the build reports unknown types
        std::set<std::string> names = ComponentFields::OfClass(type);
        // Works on a flattened copy: {"type":"T","a":1,"fields":{"b":2}} is checked as
        // {"a":1,"b":2}. A key written in both places keeps the nested value.
        json fields = c;
        fields.erase("type");
        if (auto f = fields.find("fields"); f != fields.end() && f->is_object()) {
            // Copied out first, because the erase destroys the object f points to.
            json extra = *f;
            fields.erase(f);
            fields.update(extra);
        }
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (!names.count(it.key())) out.Fault(file, here, it.key(), "no such field on " + type);
        DialogueValues::Check(file, here, fields, out);
    }
    // When OfTemplate gives no names, the key check is skipped but the dialogue values are still
    // checked.
    if (node.contains("template") && node["template"].is_string() && node.contains("fields")) {
        if (auto names = ComponentFields::OfTemplate(node["template"].get<std::string>()))
            for (auto it = node["fields"].begin(); node["fields"].is_object() && it != node["fields"].end(); ++it)
                if (!names->count(it.key())) out.Fault(file, here, it.key(), "no such field on " + node["template"].get<std::string>());
        DialogueValues::Check(file, here, node["fields"], out);
    }
    const json& kids = node.value("children", json::array());
    // A child is labelled by its name, else its template, else its 0-based index, so a bare third
    // child ends in "/2".
    for (size_t i = 0; i < kids.size(); ++i)
        Nodes(file, kids[i], here + "/" + kids[i].value("name", kids[i].value("template", std::to_string(i))), out);
}
