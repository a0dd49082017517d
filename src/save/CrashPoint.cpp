// The kill test's hook in the save layer.
#include "save/CrashPoint.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
int64_t ExitAfter() {
    static const int64_t k = [] {
        const char* v = std::getenv("TOWER_SAVE_EXIT_AFTER_STEP");
        if (!v || !*v) return int64_t{0};
        char* end = nullptr;
        const long long n = std::strtoll(v, &end, 10);
        return *end == '\0' && n > 0 ? static_cast<int64_t>(n) : int64_t{0};
    }();
    return k;
}
int64_t done = 0;
}  // namespace

void CrashPoint::Step(const char* what, const char* file) {
    const int64_t k = ExitAfter();
    if (k == 0 || ++done != k) return;
    const std::string line = "tower: save step " + std::to_string(done) + ": " + what + " " + file + "\n";
    ssize_t ignored = ::write(2, line.data(), line.size());
    (void)ignored;
    ::_exit(86);
}
