// SIGTERM and SIGINT as a request to stop: the handler only notes the signal; the frame loops
// see it between frames, save the game in progress and end normally.
#pragma once

namespace QuitSignal {
// Installs the handlers (replacing SDL's, which would turn them into a window close event that
// the headless runs never read).
void Install();
// The signal that arrived, or 0.
int Raised();
}
