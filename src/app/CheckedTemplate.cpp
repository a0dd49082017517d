// Reading a template file for the check: a file that does not parse is one fault and no more.
#include "app/CheckedTemplate.h"

#include "platform/ContentError.h"
#include "platform/Resources.h"

std::optional<CheckedTemplate> CheckedTemplate::Load(const std::string& resource, const std::filesystem::path& file, CheckFindings& out) {
    nlohmann::json j;
    try {
        j = Resources::ReadJsonFile(file);
    } catch (const ContentError& e) {
        out.Fault(file.string(), "file", "json", e.what());
        return std::nullopt;
    }
    if (!j.is_object()) {
        out.Fault(file.string(), "file", "json", "a template must be a JSON object");
        return std::nullopt;
    }
    return CheckedTemplate{resource, file.string(), std::move(j)};
}
