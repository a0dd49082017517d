// The diagnostic log.
#include "platform/Log.h"

#include <cstdio>
#include <filesystem>

namespace {
struct LogState {
    std::FILE* file = nullptr;
    bool echo = true;
    std::vector<std::string> captured;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

void Log::Write(std::string_view line) {
    LogState& s = State();
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
    // Bounded so that a run that never dumps cannot grow without limit.
    if (s.captured.size() < 10000) s.captured.emplace_back(line);
}

void Log::OpenFile(const std::string& path) {
    CloseFile();
    // One older file is kept, so the log never grows without bound over many runs.
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes && !ec) std::filesystem::rename(path, path + ".1", ec);
    State().file = std::fopen(path.c_str(), "a");
}

void Log::CloseFile() {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetEcho(bool echo) { State().echo = echo; }

std::vector<std::string> Log::TakeCaptured() {
    std::vector<std::string> out;
    out.swap(State().captured);
    return out;
}

const std::vector<std::string>& Log::Captured() { return State().captured; }
