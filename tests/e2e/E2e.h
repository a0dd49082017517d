// Runs the built `tower` executable headless on a script, in a data directory of the test's
// own, and hands back its exit status, the JSON lines it printed and its error text.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "BuildPaths.h"

namespace e2e {

namespace fs = std::filesystem;
using nlohmann::json;

struct RunResult {
    int status = -1;
    std::vector<json> lines;  // every stdout line, parsed
    std::string err;          // stderr as written

    // The {"dump":true} lines in order.
    std::vector<json> Dumps() const {
        std::vector<json> out;
        for (const json& l : lines)
            if (l.contains("frame")) out.push_back(l);
        return out;
    }
    json Dump(size_t i) const {
        std::vector<json> d = Dumps();
        return i < d.size() ? d[i] : json();
    }
    json LastDump() const {
        std::vector<json> d = Dumps();
        return d.empty() ? json() : d.back();
    }
    // The first {"read":path} answer at or after the `nth` one for that path.
    json Read(const std::string& path, size_t nth = 0) const {
        for (const json& l : lines)
            if (l.contains("read") && l["read"] == path && nth-- == 0) return l;
        return json();
    }
    bool Active(const std::string& path, size_t nth = 0) const {
        json r = Read(path, nth);
        return r.is_object() && r["active"] == true;
    }
    std::string Text(const std::string& path, size_t nth = 0) const {
        json r = Read(path, nth);
        return r.is_object() && r["text"].is_string() ? r["text"].get<std::string>() : "<no text>";
    }
    size_t ErrLines() const { return static_cast<size_t>(std::count(err.begin(), err.end(), '\n')); }
};

inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Spit(const fs::path& p, const std::string& text) {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Script steps.
inline json Frames(int n) { return {{"frames", n}}; }
inline json Wait(double s) { return {{"wait", s}}; }
inline json Click(const std::string& path) { return {{"click", path}}; }
inline json Read(const std::string& path) { return {{"read", path}}; }
inline json Dump() { return {{"dump", true}}; }

// A widget of save-slot row n (1-based; #0 is the hidden row template).
inline std::string Row(int n, const std::string& child = "") {
    return "GameSavePanel/Main/View/Viewport/Content/#" + std::to_string(n) + (child.empty() ? "" : "/" + child);
}

// Common openings.
inline json Menu() { return json::array({Frames(1)}); }
inline json SavePanelFromMenu() { return json::array({Frames(1), Click("MainPanel/Start")}); }
// Enters the current slot from the menu and waits until the transition has gone.
inline json InGame() {
    return json::array({Frames(1), Click("MainPanel/Start"), Click("GameSavePanel/Content/Enter/Image"), Wait(1.0)});
}

// A vector, not a json: a braced list of one step would otherwise become that step itself.
inline json Then(json steps, const std::vector<json>& more) {
    for (const json& s : more) steps.push_back(s);
    return steps;
}

class E2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        base_ = fs::temp_directory_path() / ("tower-e2e-" + name + "-" + std::to_string(std::random_device{}()));
        data_ = base_ / "data";
        fs::create_directories(data_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(base_, ec);
    }

    // `tower ARGS...` with stdout and stderr captured.
    RunResult Command(const std::vector<std::string>& args) {
        fs::path out = base_ / "stdout.txt", err = base_ / "stderr.txt";
        std::string cmd = "SDL_AUDIODRIVER=dummy " + runAs_ + Quote(exe_);
        for (const std::string& a : args) cmd += " " + Quote(a);
        cmd += " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
        int raw = std::system(cmd.c_str());
        RunResult r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
        r.err = Slurp(err);
        std::istringstream lines(Slurp(out));
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            try {
                r.lines.push_back(json::parse(line));
            } catch (const json::exception&) {
                ADD_FAILURE() << "stdout line is not JSON: " << line;
            }
        }
        return r;
    }

    // `tower script FILE --data-dir DATA EXTRA...` on these steps.
    RunResult Script(const json& steps, const std::vector<std::string>& extra = {}) {
        fs::path file = base_ / "script.json";
        Spit(file, steps.dump());
        std::vector<std::string> args = {"script", file.string(), "--data-dir", data_.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Command(args);
    }

    // Files under the data directory.
    void Put(const std::string& rel, const std::string& text) { Spit(data_ / rel, text); }
    std::string Get(const std::string& rel) const { return Slurp(data_ / rel); }
    bool Has(const std::string& rel) const { return fs::exists(data_ / rel); }
    json GetJson(const std::string& rel) const {
        try {
            return json::parse(Get(rel));
        } catch (const json::exception&) {
            return json();
        }
    }
    // Names directly inside a directory of the data directory, sorted.
    std::vector<std::string> Names(const std::string& rel = "") const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(data_ / rel, ec)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Runs the executable as the unprivileged user "nobody" from now on (for tests of file
    // permissions, which root does not obey). The executable and the content are copied into the
    // test's folder, which is opened to that user, since the build tree may lie where it cannot
    // look (under /root). Returns the extra arguments that point the game at the copied content,
    // or nothing when it cannot be done here.
    std::optional<std::vector<std::string>> RunAsNobody() {
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0) return std::nullopt;
        std::error_code ec;
        fs::copy_file(TOWER_EXE, base_ / "tower", fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::copy(TOWER_CONTENT_DIR, base_ / "content-copy", fs::copy_options::recursive, ec);
        if (ec) return std::nullopt;
        for (auto it = fs::recursive_directory_iterator(base_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), it->is_directory() || it->path() == base_ / "tower" ? fs::perms::all : fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read | fs::perms::others_write, ec);
        fs::permissions(base_, fs::perms::all, ec);
        exe_ = (base_ / "tower").string();
        runAs_ = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        return std::vector<std::string>{"--content", (base_ / "content-copy").string()};
    }

    fs::path base_, data_;
    std::string runAs_, exe_ = TOWER_EXE;
};

inline bool HasLine(const json& lines, const std::string& prefix) {
    if (!lines.is_array()) return false;
    for (const json& l : lines)
        if (l.is_string() && l.get<std::string>().rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace e2e
