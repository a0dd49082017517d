// Each walkthrough file parsed as the script runner parses it, then step by step.
#include "app/WalkthroughCheck.h"

#include "app/ScriptRunner.h"
#include "platform/InputFile.h"

using nlohmann::json;

// Reads and parses each walkthrough, then checks the shape and name of its steps without running
// them. A file that fails to load gives one fault and the loop moves on to the next.
void WalkthroughCheck::Content(const CheckedFiles& files, CheckFindings& out) {
    for (const auto& [resource, path] : files.walkthrough) {
        const std::string file = path.string();
        std::string text, error;
        json steps;
        if (!ReadInputFile(file, text, error) || !ScriptRunner::ParseSteps(text, file, steps, error)) {
            out.Fault(file, "file", "json", error);
            continue;
        }
        for (size_t i = 0; i < steps.size(); ++i) {
            const json& st = steps[i];
            std::string here = "step " + std::to_string(i + 1);
            // Only "open" may have a second member, and it must be "args"; {"open":"X","wait":1}
            // falls through to the shape fault.
            bool isOpen = st.is_object() && st.contains("open") && (st.size() == 1 || (st.size() == 2 && st.contains("args")));
            if (isOpen) continue;
            // Tested before the name, since begin().key() needs an object with a member.
            if (!st.is_object() || st.size() != 1)
                out.Fault(file, here, "-", "each step is an object with one member (\"open\" may add \"args\")");
            else if (!ScriptRunner::IsStepName(st.begin().key()))
                out.Fault(file, here, st.begin().key(), "no such step");
        }
    }
}
