// Bounded reading of input files and stdin.
#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Utf8.h"

namespace {

// Reads a descriptor to its end into a string under a byte cap and turns each refusal into a short
// reason. ReadInputFd does the work: it checks the kind of file, then the reported size, then
// reads block by block. ReadInputFile opens and closes a path around it and puts the path before
// the reason, while ReadStdin admits streams too.
std::string KindOf(mode_t m) {
    if (S_ISDIR(m)) return "a directory";
    if (S_ISFIFO(m)) return "a FIFO";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
    if (S_ISSOCK(m)) return "a socket";
    if (S_ISLNK(m)) return "a symbolic link";
    return "not a regular file";
}

}  // namespace

bool ReadInputFd(int fd, std::string& text, std::string& error, size_t cap, bool regularOnly) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::string("cannot stat: ") + std::strerror(errno);
        return false;
    }
    const bool regular = S_ISREG(st.st_mode);
    // A character device counts as a stream only when it is a terminal, so /dev/zero is refused
    // even when `regularOnly` is false.
    const bool streamed = S_ISFIFO(st.st_mode) || (S_ISCHR(st.st_mode) && ::isatty(fd));
    if (!regular && (regularOnly || !streamed)) {
        error = "is " + KindOf(st.st_mode) + ", not a file";
        return false;
    }
    // Checked before memory is reserved for the reported size; a file of exactly `cap` bytes
    // passes.
    if (regular && static_cast<unsigned long long>(st.st_size) > cap) {
        error = "too large (" + std::to_string(st.st_size) + " bytes; at most " + std::to_string(cap) + ")";
        return false;
    }
    text.clear();
    if (regular) text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            // A signal came before any data, so the read is simply repeated. After other errors
            // `text` keeps what was read so far, so callers must go by the return value.
            if (errno == EINTR) continue;
            // A FIFO opened without waiting for a writer reads EAGAIN: nothing is coming.
            error = std::string("cannot read: ") + std::strerror(errno);
            return false;
        }
        if (got == 0) break;
        // A file may grow while it is read; the cap holds for what is actually read.
        if (text.size() + static_cast<size_t>(got) > cap) {
            error = "too large (more than " + std::to_string(cap) + " bytes)";
            text.clear();
            return false;
        }
        text.append(buf, static_cast<size_t>(got));
    }
    return true;
}

bool ReadInputFile(const std::string& path, std::string& text, std::string& error, size_t cap, bool noFollow) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused right after.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (noFollow) flags |= O_NOFOLLOW;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        error = ValidUtf8(path) + ": " + (errno == ELOOP && noFollow ? std::string("is a symbolic link") : "cannot open: " + std::string(std::strerror(errno)));
        return false;
    }
    std::string why;
    const bool ok = ReadInputFd(fd, text, why, cap, true);
    ::close(fd);
    // On success `error` keeps whatever the caller had in it.
    if (!ok) error = ValidUtf8(path) + ": " + why;
    return ok;
}

bool ReadStdin(std::string& text, std::string& error, size_t cap) {
    std::string why;
    if (ReadInputFd(STDIN_FILENO, text, why, cap, false)) return true;
    error = "stdin: " + why;
    return false;
}
