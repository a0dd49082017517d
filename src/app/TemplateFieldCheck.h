// Templates build, and every field written in them exists: a component's keys (its nested
// "fields" among them) on its class, an instance's "fields" on the template it names; dialogue
// and shop values node by node.
#pragma once
#include "app/CheckFamily.h"

class TemplateFieldCheck final : public CheckFamily {
public:
    void Template(const CheckedTemplate& t, CheckFindings& out) override;

private:
    static void Nodes(const std::string& file, const nlohmann::json& node, const std::string& path, CheckFindings& out);
};
