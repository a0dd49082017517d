// Record files and slot directories over std::filesystem. Every call uses the error_code
// forms: a disk fault must end in a log line, never in an exception through the frame loop.
#include "save/FileHandler.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/InputFile.h"
#include "platform/JsonInput.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::uintmax_t kMaxRecordBytes = FileHandler::kMaxRecordBytes;

std::string ErrnoText() { return std::strerror(errno); }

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

// Replaces the file `name` of `dir` with `text` in one step: a reader sees the old file or the
// new one, never half of either. `beforeRename` runs once the new text is safely written.
bool ReplaceAt(int dir, const std::string& name, const std::string& text, std::string& why,
               const std::function<void()>& beforeRename = {}) {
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

// Absolute and without "." / ".." parts or a trailing separator, so two spellings of one
// directory compare equal.
fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) abs = p;
    abs = abs.lexically_normal();
    if (!abs.has_filename() && abs.has_relative_path()) abs = abs.parent_path();
    return abs;
}

// Characters of a UTF-8 text (a stray byte counts as one), so `?` in a pattern stands for one
// character of a name, not one byte of it.
std::vector<std::string_view> Utf8Chars(std::string_view s) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

FileHandler::FileHandler(std::string dataRoot) : dataRoot_(std::move(dataRoot)) {}

// ---- records ----

std::optional<json> FileHandler::ParseRecord(std::string_view text, std::string& why) {
    JsonLimits limits;
    // A record is a flat object of lists; deep nesting or a flood of values is not one of ours.
    limits.maxDepth = 16;
    // Room for the lists of a hostile record to be cut to the floor rather than refused whole.
    limits.maxValues = 1u << 22;
    limits.markBadUtf8 = true;  // a text member with stray bytes fails alone, not the record
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        why = "empty file";
        return std::nullopt;
    }
    std::optional<json> j = ParseJson(text, why, limits);
    if (!j) return std::nullopt;
    if (!j->is_object()) {
        why = std::string("expected a JSON object, got ") + j->type_name();
        return std::nullopt;
    }
    return j;
}

void FileHandler::SaveText(const char* className, const std::string& text, const std::string& path,
                           const std::string& pathName, const std::string& fileName) const {
    const std::string where = Combine(Combine(path, pathName), fileName);
    const auto fail = [&](const std::string& why) {
        Log::Write(std::string("保存失败：") + className + " " + where + ": " + why);
    };
    // The reader refuses anything larger, so such a file would be lost at the next start:
    // better keep the previous one.
    if (text.size() > kMaxRecordBytes)
        return fail("记录过大（" + std::to_string(text.size()) + " 字节，上限 " + std::to_string(kMaxRecordBytes) + "），保留原文件");

    std::string why;
    bool missing = false;
    Fd dir = OpenDir(path, pathName, true, why, missing);
    if (!dir) return fail(why);
    const int dirFd = dir.fd;
    if (!ReplaceAt(dirFd, fileName, text, why, [&] { MoveAsideUnreadable(dirFd, fileName, where); })) return fail(why);
    Log::Write(std::string("保存成功：") + className);
}

bool FileHandler::WriteBytes(const std::string& path, const std::string& pathName, const std::string& fileName, std::string_view bytes,
                             std::string& why) const {
    if (bytes.size() > kMaxRecordBytes) {
        why = "too large";
        return false;
    }
    bool missing = false;
    Fd dir = OpenDir(path, pathName, true, why, missing);
    return dir && ReplaceAt(dir.fd, fileName, std::string(bytes), why);
}

bool FileHandler::ReadBytes(const std::string& path, const std::string& pathName, const std::string& fileName, std::string& bytes,
                            std::string& why) const {
    bool missing = false;
    Fd dir = OpenDir(path, pathName, false, why, missing);
    return dir && ReadAt(dir.fd, fileName, bytes, why);
}

void FileHandler::MoveAsideUnreadable(int dir, const std::string& fileName, const std::string& where) {
    // The fresh record that replaced an unreadable file is about to be saved over it: keep the
    // player's file once, so the game can still be recovered by hand.
    const mode_t m = ModeAt(dir, fileName);
    if (!m || !S_ISREG(m)) return;
    std::string text, why;
    if (ReadAt(dir, fileName, text, why) && ParseRecord(text, why)) return;
    std::string aside = fileName + ".unreadable";
    for (int n = 2; ModeAt(dir, aside) && n <= 9; ++n) aside = fileName + ".unreadable." + std::to_string(n);
    if (::renameat(dir, fileName.c_str(), dir, aside.c_str()) == 0)
        Log::Write("读取失败的存档已移到 " + aside + "：" + where);
    else
        Log::Write("读取失败的存档无法移开：" + where + ": " + ErrnoText());
}

std::optional<json> FileHandler::ReadObject(const std::string& path, const std::string& pathName,
                                            const std::string& fileName, std::string& where) const {
    where = Combine(Combine(path, pathName), fileName);
    const auto fail = [&](const std::string& why) {
        Log::Write("读取失败；" + where + ": " + why);
        return std::optional<json>();
    };
    std::string why;
    bool missing = false;
    Fd dir = OpenDir(path, pathName, false, why, missing);
    // A missing slot or file is the normal case of a new game, not a fault: no log line.
    if (!dir) return missing ? std::nullopt : fail(why);
    const mode_t m = ModeAt(dir.fd, fileName);
    if (!m) return std::nullopt;
    // Something that is not a file where a record belongs is a fault to report, not "missing".
    if (!S_ISREG(m)) return fail(KindOf(m));
    std::string text;
    if (!ReadAt(dir.fd, fileName, text, why)) return fail(why);
    std::optional<json> j = ParseRecord(text, why);
    if (!j) return fail(why);
    return j;
}

void FileHandler::ReportProblems(const char* className, const std::string& where,
                                 const std::vector<std::string>& problems) {
    std::string line = std::string("读取失败；") + className + ": ";
    for (size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
    Log::Write(line + " (" + where + ")");
}

// ---- files and directories ----

bool FileHandler::CheckFile(const std::string& path, const std::string& pathName) const {
    std::error_code ec;
    return fs::is_regular_file(Combine(path, pathName), ec);
}

bool FileHandler::CheckDirector(const std::string& path, const std::string& pathName) const {
    std::error_code ec;
    return fs::is_directory(Combine(path, pathName), ec);
}

void FileHandler::CreateDirector(const std::string& path, const std::string& pathName) const {
    std::error_code ec;
    fs::create_directories(Combine(path, pathName), ec);
}

std::string FileHandler::Combine(const std::string& path, const std::string& pathName) {
    return (fs::path(path) / pathName).string();
}

std::string FileHandler::Refusal(const std::string& dir) const {
    const fs::path p(dir);
    for (const fs::path& part : p)
        if (part == "..") return "路径含有 ..";
    fs::path norm = p.lexically_normal();
    if (!norm.has_filename() && norm.has_relative_path()) norm = norm.parent_path();
    if (norm.empty() || norm == norm.root_path() || norm.filename() == ".") return "不是一个具名的文件夹";
    if (!dataRoot_.empty() && Canonical(norm).parent_path() != Canonical(dataRoot_))
        return "不在数据文件夹 " + dataRoot_ + " 之下";
    // Checked on the path without a trailing separator, which would resolve the link.
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(norm, ec))) return "是符号链接";
    return {};
}

bool FileHandler::DeleteDirector(const std::string& path, const std::string& pathName) const {
    const std::string target = Combine(path, pathName);
    if (std::string why = Refusal(target); !why.empty()) {
        Log::Write("拒绝删除文件夹：" + target + "：" + why);
        return false;
    }
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(target, ec);
    if (!fs::exists(st)) return false;
    if (!fs::is_directory(st)) {
        Log::Write("拒绝删除文件夹：" + target + "：不是文件夹");
        return false;
    }
    // remove_all deletes links found inside as links; it does not descend into their targets.
    fs::remove_all(target, ec);
    if (ec) Log::Write("删除文件夹失败：" + target + ": " + ec.message());
    return !fs::exists(fs::symlink_status(target, ec));
}

std::vector<int32_t> FileHandler::SlotNumbers(const std::string& path, const std::string& prefix) const {
    std::vector<int32_t> out;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string digits = name.substr(prefix.size());
        // Exactly the decimal form of a slot number: "Data07", "Data1x" or "Data0" name none.
        int32_t n = 0;
        auto [stop, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (digits.empty() || digits[0] == '0' || err != std::errc() || stop != digits.data() + digits.size() || n < 1)
            continue;
        std::error_code stEc;
        const fs::file_status st = it->symlink_status(stEc);
        if (fs::is_symlink(st)) {
            if (loggedLinks_.insert(name).second) Log::Write("存档文件夹 " + name + " 是符号链接，不算存档");
            continue;
        }
        if (fs::is_directory(st)) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> FileHandler::GetDirectory(const std::string& path,
                                                   const std::string& pattern) const {
    std::vector<std::pair<std::string, std::string>> found;  // name, full path
    std::error_code ec;
    fs::directory_iterator it(path, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code stEc;
        if (!it->is_directory(stEc) || it->is_symlink(stEc)) continue;
        std::string name = it->path().filename().string();
        if (WildcardMatch(pattern, name)) found.emplace_back(std::move(name), it->path().string());
    }
    // Directory order is whatever the file system keeps; sorting makes listings repeatable.
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

void FileHandler::ChangeNameDirectory(const std::string& newPath, const std::string& oriPath) const {
    for (const std::string* p : {&oriPath, &newPath}) {
        if (std::string why = Refusal(*p); !why.empty()) {
            Log::Write("拒绝改名文件夹：" + *p + "：" + why);
            return;
        }
    }
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(oriPath, ec))) return;
    // POSIX rename would silently replace an empty directory at the destination.
    if (fs::exists(fs::symlink_status(newPath, ec))) {
        Log::Write("拒绝改名文件夹：" + oriPath + " → " + newPath + "：目标已存在");
        return;
    }
    fs::rename(oriPath, newPath, ec);
}

void FileHandler::CopyDataTo(const std::string& path1, const std::string& path2) const {
    std::error_code ec;
    if (!fs::is_directory(path1, ec)) {
        Log::Write("源文件夹不存在");
        return;
    }
    for (const std::string* p : {&path1, &path2}) {
        if (std::string why = Refusal(*p); !why.empty()) {
            Log::Write("拒绝复制文件夹：" + *p + "：" + why);
            return;
        }
    }
    // Both ends entered without following a link: the checks above cannot be raced.
    std::string why;
    bool missing = false;
    const fs::path p1(path1);
    Fd from = OpenDir(Canonical(p1).parent_path().string(), Canonical(p1).filename().string(), false, why, missing);
    Fd from2(from ? ::openat(from.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
    const fs::path p2(path2);
    Fd to = OpenDir(Canonical(p2).parent_path().string(), Canonical(p2).filename().string(), true, why, missing);
    if (!from || !from2 || !to) {
        Log::Write("复制失败：" + path1 + " → " + path2 + ": " + why);
        return;
    }
    DIR* listing = ::fdopendir(std::exchange(from2.fd, -1));
    if (!listing) return;
    while (const dirent* e = ::readdir(listing)) {
        const std::string name = e->d_name;
        // Links are not files of the slot; copying one would copy whatever it points at.
        if (!S_ISREG(ModeAt(from.fd, name)) || IsLeftoverTemp(name)) continue;
        // Through a temporary, like a save: a failed copy must not leave half a record behind,
        // and a link of that name in the target is replaced, not written through.
        std::string text;
        if (!ReadAt(from.fd, name, text, why) || !ReplaceAt(to.fd, name, text, why))
            Log::Write("复制失败：" + Combine(path1, name) + ": " + why);
    }
    ::closedir(listing);
}

bool FileHandler::WildcardMatch(const std::string& pattern, const std::string& name) {
    const auto p = Utf8Chars(pattern), s = Utf8Chars(name);
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t pi = 0, si = 0, star = kNone, resume = 0;
    // Greedy, backtracking only to the last `*`, which then swallows one more character:
    // at worst pattern length times name length steps, and no recursion.
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == "*") {
            star = pi++;
            resume = si;
        } else if (pi < p.size() && (p[pi] == "?" || p[pi] == s[si])) {
            ++pi;
            ++si;
        } else if (star != kNone) {
            pi = star + 1;
            si = ++resume;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == "*") ++pi;
    return pi == p.size();
}

bool FileHandler::WriteWhole(const std::string& file, std::string_view bytes, std::string& why) {
    const fs::path target(file);
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") {
        why = file + ": not a file name";
        return false;
    }
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    Fd dir(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) {
        why = "cannot open " + parent.string() + ": " + ErrnoText();
        return false;
    }
    if (const mode_t m = ModeAt(dir.fd, name); m && S_ISDIR(m)) {
        why = file + ": " + KindOf(m);
        return false;
    }
    if (!ReplaceAt(dir.fd, name, std::string(bytes), why)) {
        why = file + ": " + why;
        return false;
    }
    ::fsync(dir.fd);
    return true;
}
