// A test hook of the kill test: with TOWER_SAVE_EXIT_AFTER_STEP=k in the environment, the
// process ends abruptly (no clean-up, as SIGKILL would) right after the k-th step of its save
// commits, so every boundary between two steps can be hit on purpose.
#pragma once

namespace CrashPoint {
// Counts one finished step of a commit; `what` says which, for the line written before exiting.
void Step(const char* what, const char* file);
}
