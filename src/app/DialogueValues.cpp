// Dialogue lines and shop numbers, by the ending of the field's name.
#include "app/DialogueValues.h"

namespace {

// Checks the fields whose names end in "sayList" or "shopNum", whatever stands before that ending,
// and reports each bad value to the findings.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void DialogueValues::Check(const std::string& file, const std::string& object, const nlohmann::json& fields, CheckFindings& out) {
    if (!fields.is_object()) return;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (EndsWith(key, "sayList") && it->is_array()) {
            if (it->empty()) out.Fault(file, object, key, "empty dialogue");
            // Non-string entries are passed over. With "Guard|Halt" and then "Halt", just the
            // second is reported, as sayList[1].
            for (size_t i = 0; i < it->size(); ++i)
                if ((*it)[i].is_string() && (*it)[i].get<std::string>().find('|') == std::string::npos)
                    out.Fault(file, object, key + "[" + std::to_string(i) + "]", "line without \"|\"");
        }
        // A shop number of 3 is reported, while the text "3" is not judged here.
        if (EndsWith(key, "shopNum") && it->is_number_integer() && (*it != 1 && *it != 2))
            out.Fault(file, object, key, "shop " + it->dump() + " does not exist (1 or 2)");
    }
}
