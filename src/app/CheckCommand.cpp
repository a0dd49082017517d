// Content validation: loads every template and floor the game can load, shows each to the rule
// families in a fixed order, then the content as a whole, and prints what they found. Each
// family lives in its own file (see CheckFamily.h).
#include "app/CheckCommand.h"

#include <memory>

#include "app/CheckFamily.h"
#include "app/FloorMapCheck.h"
#include "app/FloorObjectCheck.h"
#include "app/MonsterKindCheck.h"
#include "app/PlanStampCheck.h"
#include "app/StairContinuityCheck.h"
#include "app/StaircaseCheck.h"
#include "app/TemplateFieldCheck.h"
#include "app/WalkthroughCheck.h"
#include "app/WayUpCheck.h"

std::vector<std::string> CheckCommand::Check() {
    // The order of the families is the order of the lines within a file.
    std::vector<std::unique_ptr<CheckFamily>> families;
    families.push_back(std::make_unique<TemplateFieldCheck>());
    families.push_back(std::make_unique<MonsterKindCheck>());
    families.push_back(std::make_unique<FloorMapCheck>());
    families.push_back(std::make_unique<FloorObjectCheck>());
    families.push_back(std::make_unique<StaircaseCheck>());
    families.push_back(std::make_unique<WayUpCheck>());
    families.push_back(std::make_unique<StairContinuityCheck>());
    families.push_back(std::make_unique<WalkthroughCheck>());
    families.push_back(std::make_unique<PlanStampCheck>());

    CheckedFiles files = CheckedFiles::Gather();
    CheckFindings out;
    for (const auto& [resource, file] : files.templates)
        if (std::optional<CheckedTemplate> t = CheckedTemplate::Load(resource, file, out))
            for (auto& family : families) family->Template(*t, out);
    // One floor built at a time.
    for (const auto& [resource, file] : files.floors)
        if (std::unique_ptr<CheckedFloor> f = CheckedFloor::Load(resource, file, out))
            for (auto& family : families) family->Floor(*f, out);
    for (auto& family : families) family->Content(files, out);
    return out.Lines();
}

int CheckCommand::Run(std::ostream& out) {
    std::vector<std::string> faults = Check();
    for (const std::string& f : faults) out << f << "\n";
    return faults.empty() ? 0 : 1;
}
