// The diagnostic log: every line goes to stderr and to the log file in the data directory,
// and is kept for the scripted runs, which print the lines written since their last dump.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Log {
public:
    // Writes one line. Never throws; a log file that cannot be written is skipped silently.
    static void Write(std::string_view line);

    // Opens (appends to) the log file; until then lines go to stderr and the capture only. A file
    // grown past kMaxFileBytes is first moved aside to PATH.1.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
    static void OpenFile(const std::string& path);
    static void CloseFile();

    // Lines are echoed to stderr unless turned off (tests keep their output quiet).
    static void SetEcho(bool echo);

    // Lines written since the last call, oldest first; the capture is emptied.
    static std::vector<std::string> TakeCaptured();
    // Lines written since the last TakeCaptured, without emptying.
    static const std::vector<std::string>& Captured();
};
