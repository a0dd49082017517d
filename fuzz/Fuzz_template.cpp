// Fuzzes the template loader: the bytes of a template file, parsed and built into a scratch
// world over the built-in content, as the start-up check does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Instantiate.h"
#include "platform/JsonInput.h"
#include "platform/Log.h"
#include "platform/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetEcho(false);
    std::string error;
    auto j = ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!j || !j->is_object()) return 0;
    try {
        Template t("Fuzz/Template", "fuzz.json", std::move(*j));
        (void)CheckTemplate(t);
    } catch (const ContentError&) {
    }
    Log::TakeCaptured();
    return 0;
}
