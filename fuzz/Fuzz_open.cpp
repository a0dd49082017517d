// Fuzzes the script's open step: the bytes of one step read as `tower script` reads it, and its
// arguments taken by the panels' own argument reader at every position and type they use.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/ScriptRunner.h"
#include "platform/JsonInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto step = ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!step) return 0;
    std::string cls;
    PanelPar par;
    if (!ScriptRunner::OpenStep(*step, cls, par, error)) return 0;
    for (size_t i = 0; i <= par.size(); ++i) {
        (void)ParAt<int>(par, i, 1);
        (void)ParAt<bool>(par, i, false);
        (void)ParAt<std::string>(par, i, "");
    }
    return 0;
}
