// The plans' stamps, as PlanStamp compares them.
#include "app/PlanStampCheck.h"

#include "app/PlanStamp.h"

void PlanStampCheck::Content(const CheckedFiles& files, CheckFindings& out) {
    for (std::string& f : PlanStamp::StaleFaults(files.plans)) out.Line(std::move(f));
}
