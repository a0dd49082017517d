// Record files and slot directories over std::filesystem. Every call uses the error_code
// forms: a disk fault must end in a log line, never in an exception through the frame loop.
#include "save/FileHandler.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define TOWER_HAVE_FSYNC 1
#endif

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Save files are a few kilobytes; anything far larger is not ours, and reading it whole would
// only stall the start-up.
constexpr std::uintmax_t kMaxRecordBytes = 16u << 20;

std::string ErrnoText() { return std::strerror(errno); }

// Writes, flushes and closes, and only then reports success: a full disk often shows up only
// at the flush or the close. The data also goes to the disk before the caller renames the file
// over the old one, or a power cut could leave an empty file under the old name.
bool WriteWhole(const fs::path& file, const std::string& text, std::string& why) {
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    if (!f) {
        why = "cannot create " + file.string() + ": " + ErrnoText();
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
#ifdef TOWER_HAVE_FSYNC
    ok = ok && ::fsync(::fileno(f)) == 0;
#endif
    if (!ok) why = "cannot write " + file.string() + ": " + ErrnoText();
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        why = "cannot close " + file.string() + ": " + ErrnoText();
    }
    return ok;
}

// The temporary beside `target` that a save or a copy writes first.
fs::path TempFor(const fs::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".tmp");
}

bool IsLeftoverTemp(const std::string& name) {
    return name.size() > 5 && name[0] == '.' && name.ends_with(".tmp");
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

void FileHandler::SaveText(const char* className, const std::string& text, const std::string& path,
                           const std::string& pathName, const std::string& fileName) const {
    const fs::path dir = Combine(path, pathName);
    const fs::path target = dir / fileName;
    const auto fail = [&](const std::string& why) {
        Log::Write(std::string("保存失败：") + className + " " + target.string() + ": " + why);
    };

    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir, ec))
            return fail("cannot create directory " + dir.string() + ": " + ec.message());
    }

    const fs::path temp = TempFor(target);
    // A leftover of an interrupted save, or a link under its name, goes first: the write must
    // never pass through a link to some other file.
    if (const auto st = fs::symlink_status(temp, ec); fs::is_symlink(st) || fs::is_regular_file(st))
        fs::remove(temp, ec);
    std::string why;
    if (!WriteWhole(temp, text, why)) {
        // Only a file the write left behind; whatever else stood in the way is not ours.
        if (fs::is_regular_file(fs::symlink_status(temp, ec))) fs::remove(temp, ec);
        return fail(why);
    }
    // rename() replaces the target in one step: a reader sees the old file or the new one.
    fs::rename(temp, target, ec);
    if (ec) {
        const std::string reason = ec.message();
        fs::remove(temp, ec);
        return fail("cannot replace the file: " + reason);
    }
    Log::Write(std::string("保存成功：") + className);
}

std::optional<json> FileHandler::ReadObject(const std::string& path, const std::string& pathName,
                                            const std::string& fileName, std::string& where) const {
    const fs::path dir = Combine(path, pathName);
    const fs::path file = dir / fileName;
    where = file.string();

    // A missing slot or file is the normal case of a new game, not a fault: no log line.
    std::error_code ec;
    if (!fs::is_directory(dir, ec) || !fs::is_regular_file(file, ec)) return std::nullopt;

    const auto fail = [&](const std::string& why) {
        Log::Write("读取失败；" + where + ": " + why);
        return std::optional<json>();
    };
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return fail(ec.message());
    if (size > kMaxRecordBytes) return fail("file too large (" + std::to_string(size) + " bytes)");

    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot open: " + ErrnoText());
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return fail("cannot read: " + ErrnoText());
    const std::string text = std::move(buf).str();

    std::string_view body = text;
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return fail("empty file");

    json j;
    try {
        j = json::parse(body.begin(), body.end());
    } catch (const json::exception& e) {
        return fail(e.what());
    }
    if (!j.is_object()) return fail(std::string("expected a JSON object, got ") + j.type_name());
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

void FileHandler::DeleteDirector(const std::string& path, const std::string& pathName) const {
    const std::string target = Combine(path, pathName);
    if (std::string why = Refusal(target); !why.empty()) {
        Log::Write("拒绝删除文件夹：" + target + "：" + why);
        return;
    }
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(target, ec);
    if (!fs::exists(st)) return;
    if (!fs::is_directory(st)) {
        Log::Write("拒绝删除文件夹：" + target + "：不是文件夹");
        return;
    }
    // remove_all deletes links found inside as links; it does not descend into their targets.
    fs::remove_all(target, ec);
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
    if (!fs::exists(fs::symlink_status(path2, ec))) fs::create_directories(path2, ec);
    if (!fs::is_directory(fs::symlink_status(path2, ec))) return;

    fs::directory_iterator it(path1, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Links are not files of the slot; copying one would copy whatever it points at.
        std::error_code stEc;
        if (!fs::is_regular_file(it->symlink_status(stEc))) continue;
        const std::string name = it->path().filename().string();
        if (IsLeftoverTemp(name)) continue;  // half of an interrupted write, not data
        // Through a temporary, like a save: a failed copy must not leave half a record behind,
        // and a link of that name in the target is replaced, not written through.
        const fs::path target = fs::path(path2) / name;
        const fs::path temp = TempFor(target);
        std::error_code copyEc;
        fs::copy_file(it->path(), temp, fs::copy_options::overwrite_existing, copyEc);
        if (!copyEc) fs::rename(temp, target, copyEc);
        if (copyEc) fs::remove(temp, stEc);
    }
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
