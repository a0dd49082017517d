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
#include "save/CrashPoint.h"
#include "save/DirOps.h"
#include "save/SaveJournal.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace dirops;

namespace {

constexpr std::uintmax_t kMaxRecordBytes = FileHandler::kMaxRecordBytes;

// Whether the regular file `name` of `dir` reads as a record.
bool IsRecordAt(int dir, const std::string& name) {
    std::string text, why;
    return S_ISREG(ModeAt(dir, name)) && ReadAt(dir, name, text, why) && FileHandler::ParseRecord(text, why).has_value();
}

bool IsSlotName(const std::string& name) {
    if (!name.starts_with("Data") || name.size() == 4 || name[4] == '0' || name.size() > 13) return false;
    return std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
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
    // The target's previous files belong to the game being overwritten: falling back to them
    // would mix that game with this one.
    for (const std::string& name : NamesIn(to.fd))
        if (name.ends_with(kPrevSuffix) && !S_ISDIR(ModeAt(to.fd, name))) ::unlinkat(to.fd, name.c_str(), 0);
    while (const dirent* e = ::readdir(listing)) {
        const std::string name = e->d_name;
        // Links are not files of the slot; copying one would copy whatever it points at. The
        // source's journal and previous files describe its own commits, not the copy.
        if (!S_ISREG(ModeAt(from.fd, name)) || IsLeftoverTemp(name) || name == SaveJournal::kFileName ||
            name.ends_with(kPrevSuffix))
            continue;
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

// ---- commits ----

namespace {
// A descriptor per directory a commit touches: "" is the slot (the journal's directory).
struct CommitDirs {
    std::vector<std::pair<std::string, int>> fds;
    std::vector<Fd> owned;
    int Of(const std::string& dir) const {
        for (const auto& [name, fd] : fds)
            if (name == dir) return fd;
        return -1;
    }
};

// Opens every directory the entries name besides the journal's own.
template <class Names>
bool OpenCommitDirs(const std::string& path, int journalDir, const Names& dirs, bool create, CommitDirs& out,
                    std::string& why) {
    out.fds.emplace_back("", journalDir);
    for (const std::string& d : dirs) {
        if (out.Of(d) >= 0) continue;
        bool missing = false;
        Fd fd = OpenDir(path, d, create, why, missing);
        if (!fd) return false;
        out.fds.emplace_back(d, fd.fd);
        out.owned.push_back(std::move(fd));
    }
    return true;
}
}  // namespace

bool FileHandler::Apply(const SaveJournal& journal, int journalDir, const std::vector<std::pair<std::string, int>>& dirs,
                        const std::string& where, std::string& why) const {
    const auto fdOf = [&](const std::string& d) {
        for (const auto& [name, fd] : dirs)
            if (name == d) return fd;
        return -1;
    };
    for (const SaveJournal::Entry& e : journal.entries) {
        const int d = fdOf(e.dir);
        if (d < 0) {
            why = "cannot open " + e.dir;
            return false;
        }
        const std::string temp = TempFor(e.name), prev = e.name + kPrevSuffix;
        // No temporary: this file was renamed before the crash.
        if (!S_ISREG(ModeAt(d, temp))) continue;
        const mode_t m = ModeAt(d, e.name);
        if (m && S_ISDIR(m)) {
            why = e.name + "：" + KindOf(m);
            return false;
        }
        if (m && S_ISREG(m)) {
            if (IsRecordAt(d, e.name)) {
                if (::renameat(d, e.name.c_str(), d, prev.c_str()) != 0) {
                    why = "cannot keep " + prev + ": " + ErrnoText();
                    return false;
                }
                CrashPoint::Step("prev", e.name.c_str());
            } else {
                // The previous good file stays what it was: this one never was a record.
                MoveAsideUnreadable(d, e.name, Combine(where, e.name));
                CrashPoint::Step("aside", e.name.c_str());
            }
        } else if (!m && !e.had) {
            if (!ReplaceAt(d, prev, e.fresh, why)) return false;
            CrashPoint::Step("fresh prev", e.name.c_str());
        }
        // rename replaces a link at the target by the file, and never writes through it.
        if (::renameat(d, temp.c_str(), d, e.name.c_str()) != 0) {
            why = "cannot replace " + e.name + ": " + ErrnoText();
            return false;
        }
        CrashPoint::Step("rename", e.name.c_str());
    }
    // The previous files of the slot's other records are older than this commit's state.
    for (const std::string& name : NamesIn(journalDir)) {
        if (!name.ends_with(kPrevSuffix) || S_ISDIR(ModeAt(journalDir, name))) continue;
        const std::string base = name.substr(0, name.size() - std::strlen(kPrevSuffix));
        const bool inCommit = std::any_of(journal.entries.begin(), journal.entries.end(),
                                          [&](const SaveJournal::Entry& e) { return e.dir.empty() && e.name == base; });
        if (inCommit) continue;
        ::unlinkat(journalDir, name.c_str(), 0);
        CrashPoint::Step("drop prev", name.c_str());
    }
    for (const auto& [name, fd] : dirs)
        if (!SyncDir(fd)) {
            why = "cannot flush the directory " + (name.empty() ? where : name) + ": " + ErrnoText();
            return false;
        }
    CrashPoint::Step("sync", where.c_str());
    return true;
}

bool FileHandler::Commit(const SaveCommit& commit, const std::string& path, const std::string& pathName,
                         std::string& why) const {
    if (!commit.Error().empty()) {
        why = commit.Error();
        return false;
    }
    if (commit.Files().empty()) return true;
    const std::string where = Combine(path, pathName);
    bool missing = false;
    Fd slot = OpenDir(path, pathName, true, why, missing);
    if (!slot) return false;
    std::vector<std::string> names;
    for (const SaveCommit::File& f : commit.Files()) {
        if (!SaveJournal::IsPlainName(f.name) || (!f.dir.empty() && !SaveJournal::IsPlainName(f.dir)) ||
            f.name == SaveJournal::kFileName) {
            why = "不是存档文件名：" + f.dir + "/" + f.name;
            return false;
        }
        names.push_back(f.dir);
    }
    // A commit of this run that failed half-way (a disk fault after its journal) is finished
    // first: its journal would be overwritten by this one, and its other files left behind.
    if (!FinishJournal(path, slot.fd, where)) {
        why = "上一次中断的保存无法补完";
        return false;
    }
    CommitDirs dirs;
    if (!OpenCommitDirs(path, slot.fd, names, true, dirs, why)) return false;

    SaveJournal journal;
    for (const SaveCommit::File& f : commit.Files()) {
        const int d = dirs.Of(f.dir);
        // The reader refuses anything larger, so such a file would be lost at the next start:
        // better keep the previous one.
        if (f.text.size() > kMaxRecordBytes) {
            why = f.name + " 记录过大（" + std::to_string(f.text.size()) + " 字节，上限 " + std::to_string(kMaxRecordBytes) + "），保留原文件";
            return false;
        }
        // Found before anything is written: a directory where a file of the set or its previous
        // file goes would stop the renames half-way.
        for (const std::string& n : {f.name, f.name + kPrevSuffix, TempFor(f.name)})
            if (const mode_t m = ModeAt(d, n); m && S_ISDIR(m)) {
                why = n + "：" + KindOf(m);
                return false;
            }
        journal.entries.push_back({f.dir, f.name, S_ISREG(ModeAt(d, f.name)) != 0, f.fresh});
    }
    const auto dropTemps = [&] {
        for (const SaveCommit::File& f : commit.Files()) ::unlinkat(dirs.Of(f.dir), TempFor(f.name).c_str(), 0);
    };
    for (const SaveCommit::File& f : commit.Files()) {
        const int d = dirs.Of(f.dir);
        const std::string temp = TempFor(f.name);
        // A leftover of an interrupted save, or a link under its name, goes first.
        if (ModeAt(d, temp)) ::unlinkat(d, temp.c_str(), 0);
        if (!WriteNewAt(d, temp, f.text, why)) {
            dropTemps();
            return false;
        }
        CrashPoint::Step("temp", f.name.c_str());
    }
    // The journal lands whole or not at all: without it the temporaries are discarded at the
    // next start, with it they are renamed.
    const std::string journalTemp = TempFor(SaveJournal::kFileName);
    if (ModeAt(slot.fd, journalTemp)) ::unlinkat(slot.fd, journalTemp.c_str(), 0);
    if (!WriteNewAt(slot.fd, journalTemp, journal.ToText(), why)) {
        ::unlinkat(slot.fd, journalTemp.c_str(), 0);
        dropTemps();
        return false;
    }
    CrashPoint::Step("journal temp", SaveJournal::kFileName);
    if (::renameat(slot.fd, journalTemp.c_str(), slot.fd, SaveJournal::kFileName) != 0 || !SyncDir(slot.fd)) {
        why = std::string("cannot write the journal: ") + ErrnoText();
        ::unlinkat(slot.fd, journalTemp.c_str(), 0);
        dropTemps();
        return false;
    }
    CrashPoint::Step("journal", SaveJournal::kFileName);
    if (!Apply(journal, slot.fd, dirs.fds, where, why)) return false;
    ::unlinkat(slot.fd, SaveJournal::kFileName, 0);
    SyncDir(slot.fd);
    CrashPoint::Step("journal removed", SaveJournal::kFileName);
    for (const SaveCommit::File& f : commit.Files()) Log::Write("保存成功：" + f.className);
    return true;
}

void FileHandler::Recover() const {
    if (dataRoot_.empty()) return;
    std::string why;
    bool missing = false;
    Fd root = OpenDir(dataRoot_, "", false, why, missing);
    if (!root) return;
    std::vector<std::string> dirs;
    for (const std::string& name : NamesIn(root.fd))
        if ((IsSlotName(name) || name == "Game") && S_ISDIR(ModeAt(root.fd, name))) dirs.push_back(name);

    // 1. Journals first: a commit's temporaries may lie in another directory than its journal.
    for (const std::string& name : dirs) {
        Fd dir = OpenDir(dataRoot_, name, false, why, missing);
        if (dir) FinishJournal(dataRoot_, dir.fd, Combine(dataRoot_, name));
    }
    // 2. Temporaries no journal names: a commit that died before its journal was whole.
    for (const std::string& name : dirs) {
        Fd dir = OpenDir(dataRoot_, name, false, why, missing);
        if (!dir) continue;
        bool dropped = false;
        for (const std::string& file : NamesIn(dir.fd))
            if (IsLeftoverTemp(file) && !S_ISDIR(ModeAt(dir.fd, file)) && ::unlinkat(dir.fd, file.c_str(), 0) == 0) dropped = true;
        if (dropped) Log::Write("丢弃了未完成的保存：" + Combine(dataRoot_, name));
    }
    // 3. A record that cannot be read, where the commit before it left a good one.
    for (const std::string& name : dirs) RestorePrevious(name, name == "Game" ? "GameData" : "MainData");
}

bool FileHandler::FinishJournal(const std::string& path, int dir, const std::string& where) const {
    if (!S_ISREG(ModeAt(dir, SaveJournal::kFileName))) return true;
    std::string text, why;
    std::optional<SaveJournal> journal;
    if (ReadAt(dir, SaveJournal::kFileName, text, why)) journal = SaveJournal::FromText(text, why);
    if (!journal) {
        // Not one of ours: set aside, and its temporaries go with the other leftovers.
        const std::string aside = std::string(SaveJournal::kFileName) + ".unreadable";
        ::renameat(dir, SaveJournal::kFileName, dir, aside.c_str());
        Log::Write("存档日志无法读取，已移到 " + aside + "：" + where + ": " + why);
        return true;
    }
    std::vector<std::string> others;
    for (const SaveJournal::Entry& e : journal->entries) others.push_back(e.dir);
    CommitDirs fds;
    if (!OpenCommitDirs(path, dir, others, true, fds, why) || !Apply(*journal, dir, fds.fds, where, why)) {
        Log::Write("中断的保存无法补完：" + where + ": " + why);
        return false;
    }
    ::unlinkat(dir, SaveJournal::kFileName, 0);
    SyncDir(dir);
    Log::Write("补完了中断的保存：" + where);
    return true;
}

void FileHandler::RestorePrevious(const std::string& dirName, const std::string& primary) const {
    std::string why;
    bool missing = false;
    Fd dir = OpenDir(dataRoot_, dirName, false, why, missing);
    const std::string prevName = primary + kPrevSuffix;
    if (!dir || !S_ISREG(ModeAt(dir.fd, primary)) || IsRecordAt(dir.fd, primary) || !IsRecordAt(dir.fd, prevName)) return;
    // The previous commit whole: its MainData and the room records it was saved with.
    SaveCommit back;
    std::vector<std::string> prevs;
    for (const std::string& name : NamesIn(dir.fd)) {
        if (!name.ends_with(kPrevSuffix)) continue;
        prevs.push_back(name);
        const std::string base = name.substr(0, name.size() - std::strlen(kPrevSuffix));
        std::string text;
        if (!SaveJournal::IsPlainName(base) || !IsRecordAt(dir.fd, name) || !ReadAt(dir.fd, name, text, why)) continue;
        back.AddText({"", base, base, text, text});
    }
    const std::string where = Combine(dataRoot_, dirName);
    if (!Commit(back, dataRoot_, dirName, why)) {
        Log::Write("读取失败的存档无法用上一次的保存恢复：" + where + ": " + why);
        return;
    }
    // What the restore replaced is newer than the restored state: no fall-back to it.
    for (const std::string& name : prevs)
        if (!S_ISDIR(ModeAt(dir.fd, name))) ::unlinkat(dir.fd, name.c_str(), 0);
    Log::Write(primary + " 读取失败，已恢复上一次的保存（" + prevName + " 和同一次保存的记录）：" + where);
}
