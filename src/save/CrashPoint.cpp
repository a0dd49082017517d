// The kill test's hooks in the save layer.
#include "save/CrashPoint.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
// Parsed once, at the first step, and kept for the whole run. Unset, empty, zero, negative or
// partly numeric text such as "12x" gives 0, which means no exit.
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
bool Trace() {
    static const bool on = [] {
        const char* v = std::getenv("TOWER_SAVE_TRACE_STEPS");
        return v && std::string(v) == "1";
    }();
    return on;
}
int64_t done = 0;

void Say(const char* what, const char* file) {
    const std::string line = "tower: save step " + std::to_string(done) + ": " + what + " " + file + "\n";
    // Written straight to the descriptor, because _exit flushes no stdio buffers and a buffered
    // line would be lost.
    ssize_t ignored = ::write(2, line.data(), line.size());
    (void)ignored;
}
}  // namespace

void CrashPoint::Step(const char* what, const char* file) {
    const int64_t k = ExitAfter();
    const bool trace = Trace();
    if (k == 0 && !trace) return;
    ++done;
    if (trace) Say(what, file);
    if (done != k) return;
    // The step that ends the process is named even without tracing; with tracing it was already
    // written above.
    if (!trace) Say(what, file);
    ::_exit(86);
}
