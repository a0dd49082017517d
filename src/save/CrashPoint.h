// Test hooks of the kill test. With TOWER_SAVE_EXIT_AFTER_STEP=k in the environment the
// process ends abruptly (no clean-up, as SIGKILL would) right after the k-th step of its save
// commits, so every boundary between two steps can be hit on purpose; with
// TOWER_SAVE_TRACE_STEPS=1 every step is named on stderr, so the test can choose its boundaries.
#pragma once

namespace CrashPoint {
// Counts one finished step of a commit; `what` and `file` say which.
void Step(const char* what, const char* file);
}
