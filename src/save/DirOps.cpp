// The descriptor layer under the save files: every path below the data directory is walked and
// written relative to an open directory, never through a link.
#include "save/DirOps.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/InputFile.h"
#include "save/CrashPoint.h"
#include "save/FileHandler.h"

namespace fs = std::filesystem;

namespace dirops {

namespace {
constexpr std::uintmax_t kMaxRecordBytes = FileHandler::kMaxRecordBytes;
}  // namespace

std::string ErrnoText() { return std::strerror(errno); }


// What stands at `name` in the directory `dir`, without following a link: 0 when nothing.
mode_t ModeAt(int dir, const std::string& name) {
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return 0;
    return st.st_mode;
}

std::string KindOf(mode_t m) {
    if (S_ISLNK(m)) return "是符号链接";
    if (S_ISDIR(m)) return "是文件夹，不是文件";
    return "不是普通文件";
}

// The directory join(path, pathName), entered one component at a time with O_NOFOLLOW below
// `path`: a link planted anywhere under the data directory is refused, also one put there
// between a check and the open. `path` itself is the user's choice and may be a link. With
// `create`, missing components are made. `missing` tells a directory that is not there (the
// normal case of a new slot) from one that cannot be entered.
Fd OpenDir(const std::string& path, const std::string& pathName, bool create, std::string& why, bool& missing) {
    missing = false;
    fs::path base = path.empty() ? fs::path(".") : fs::path(path);
    fs::path rel = pathName;
    if (rel.is_absolute()) {
        base = rel;
        rel.clear();
    }
    std::error_code ec;
    if (create && !fs::exists(base, ec)) fs::create_directories(base, ec);
    Fd dir(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) {
        missing = errno == ENOENT;
        why = "cannot open " + base.string() + ": " + ErrnoText();
        return Fd();
    }
    for (const fs::path& part : rel) {
        const std::string name = part.string();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            why = "路径含有 ..";
            return Fd();
        }
        if (create && ModeAt(dir.fd, name) == 0 && ::mkdirat(dir.fd, name.c_str(), 0755) != 0 && errno != EEXIST) {
            why = "cannot create directory " + name + ": " + ErrnoText();
            return Fd();
        }
        Fd next(::openat(dir.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            const int err = errno;
            const mode_t m = ModeAt(dir.fd, name);
            missing = err == ENOENT;
            why = name + (m ? "：" + KindOf(m) : ": " + std::string(std::strerror(err)));
            if (m && S_ISLNK(m)) why = name + "：是符号链接，不读也不写";
            return Fd();
        }
        dir = std::move(next);
    }
    return dir;
}

// The whole file `name` of `dir`, a regular file reached without following a link.
bool ReadAt(int dir, const std::string& name, std::string& text, std::string& why) {
    Fd f(::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!f) {
        const int err = errno;
        const mode_t m = ModeAt(dir, name);
        why = m && !S_ISREG(m) ? KindOf(m) : "cannot open: " + std::string(std::strerror(err));
        return false;
    }
    return ReadInputFd(f.fd, text, why, kMaxRecordBytes, true);
}

// Writes, flushes and closes, and only then reports success: a full disk often shows up only
// at the flush or the close. The data also goes to the disk before the caller renames the file
// over the old one, or a power cut could leave an empty file under the old name. The file is
// created new (O_EXCL, O_NOFOLLOW): nothing planted under its name is written through.
bool WriteNewAt(int dir, const std::string& name, const std::string& text, std::string& why) {
    Fd f(::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!f) {
        why = "cannot create " + name + ": " + ErrnoText();
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(f.fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = "cannot write " + name + ": " + ErrnoText();
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(f.fd) != 0) {
        why = "cannot write " + name + ": " + ErrnoText();
        return false;
    }
    const int fd = std::exchange(f.fd, -1);
    if (::close(fd) != 0) {
        why = "cannot close " + name + ": " + ErrnoText();
        return false;
    }
    return true;
}

// The temporary beside a target that a save or a copy writes first.
std::string TempFor(const std::string& target) { return "." + target + ".tmp"; }

bool IsLeftoverTemp(const std::string& name) {
    return name.size() > 5 && name[0] == '.' && name.ends_with(".tmp");
}

bool SyncDir(int dir) { return ::fsync(dir) == 0 || errno == EINVAL || errno == EROFS; }

// The names directly inside `dir` (a descriptor that stays open).
std::vector<std::string> NamesIn(int dir) {
    std::vector<std::string> out;
    const int copy = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0) return out;
    DIR* listing = ::fdopendir(copy);
    if (!listing) {
        ::close(copy);
        return out;
    }
    while (const dirent* e = ::readdir(listing)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") out.push_back(name);
    }
    ::closedir(listing);
    std::sort(out.begin(), out.end());
    return out;
}

// Replaces the file `name` of `dir` with `text` in one step: a reader sees the old file or the
// new one, never half of either. `beforeRename` runs once the new text is safely written.
bool ReplaceAt(int dir, const std::string& name, const std::string& text, std::string& why,
               const std::function<void()>& beforeRename) {
    const std::string temp = TempFor(name);
    // A leftover of an interrupted save, or a link under its name, goes first.
    if (const mode_t m = ModeAt(dir, temp); m && !S_ISDIR(m)) ::unlinkat(dir, temp.c_str(), 0);
    if (!WriteNewAt(dir, temp, text, why)) {
        ::unlinkat(dir, temp.c_str(), 0);
        return false;
    }
    if (beforeRename) beforeRename();
    // rename replaces a link at the target by the file, and never writes through it.
    if (::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) {
        why = "cannot replace the file: " + ErrnoText();
        ::unlinkat(dir, temp.c_str(), 0);
        return false;
    }
    return true;
}

}  // namespace dirops
