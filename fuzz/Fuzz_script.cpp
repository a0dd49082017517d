// Fuzzes the script reader: the bytes of a script file, parsed and checked as `tower script` does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json steps;
    std::string error;
    ScriptRunner::ParseSteps(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", steps, error);
    return 0;
}
