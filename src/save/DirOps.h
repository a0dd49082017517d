// The descriptor layer under the save files: directories entered one component at a time
// without following a link, and files read, written and replaced relative to them.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace dirops {

std::string ErrnoText();

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f = -1) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            if (fd >= 0) ::close(fd);
            fd = std::exchange(o.fd, -1);
        }
        return *this;
    }
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    explicit operator bool() const { return fd >= 0; }
};

// What stands at `name` in the directory `dir`, without following a link: 0 when nothing.
mode_t ModeAt(int dir, const std::string& name);

std::string KindOf(mode_t m);

// The directory join(path, pathName), entered one component at a time with O_NOFOLLOW below
// `path`: a link planted anywhere under the data directory is refused, also one put there
// between a check and the open. `path` itself is the user's choice and may be a link. With
// `create`, missing components are made. `missing` tells a directory that is not there (the
// normal case of a new slot) from one that cannot be entered.
Fd OpenDir(const std::string& path, const std::string& pathName, bool create, std::string& why, bool& missing);

// The whole file `name` of `dir`, a regular file reached without following a link.
bool ReadAt(int dir, const std::string& name, std::string& text, std::string& why);

// Writes, flushes and closes, and only then reports success: a full disk often shows up only
// at the flush or the close. The data also goes to the disk before the caller renames the file
// over the old one, or a power cut could leave an empty file under the old name. The file is
// created new (O_EXCL, O_NOFOLLOW): nothing planted under its name is written through.
bool WriteNewAt(int dir, const std::string& name, const std::string& text, std::string& why);

// The temporary beside a target that a save or a copy writes first.
std::string TempFor(const std::string& target);

bool IsLeftoverTemp(const std::string& name);

// Flushes a directory's entries; a file system that cannot sync a directory is no fault.
bool SyncDir(int dir);

// The names directly inside `dir` (a descriptor that stays open).
std::vector<std::string> NamesIn(int dir);

// Replaces the file `name` of `dir` with `text` in one step: a reader sees the old file or the
// new one, never half of either. `beforeRename` runs once the new text is safely written.
bool ReplaceAt(int dir, const std::string& name, const std::string& text, std::string& why,
               const std::function<void()>& beforeRename = {});

}  // namespace dirops
