// The dialogue and shop values written in content: every dialogue has lines, each line names its
// speaker before a "|", and a shop number names one of the two shops. Checked wherever fields are
// written, a template's component or a floor object's properties, right after that node's fields.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "app/CheckFindings.h"

class DialogueValues {
public:
    static void Check(const std::string& file, const std::string& object, const nlohmann::json& fields, CheckFindings& out);
};
