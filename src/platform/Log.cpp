// The diagnostic log.
#include "platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/Utf8.h"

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

void Log::Write(std::string_view raw) {
    // Lines quote file names and parse errors, which may hold any bytes; the log file, the
    // dump and the terminal all want UTF-8.
    const std::string clean = ValidUtf8(raw);
    const std::string_view line = clean;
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
    // A link planted as the log file would have the lines appended to whatever it points at.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "tower: %s is %s; the log file is not used\n", ValidUtf8(path).c_str(),
                     S_ISLNK(st.st_mode) ? "a symbolic link" : "not a regular file");
        return;
    }
    std::error_code ec;
    if (::lstat(path.c_str(), &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes)
        std::filesystem::rename(path, path + ".1", ec);
    // O_NOFOLLOW: a link planted between the check and the open is refused, not followed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A link planted since the check; an ordinary failure stays silent (lines go to stderr).
        if (errno == ELOOP) std::fprintf(stderr, "tower: %s is a symbolic link; the log file is not used\n", ValidUtf8(path).c_str());
        return;
    }
    State().file = ::fdopen(fd, "a");
    if (!State().file) ::close(fd);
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
