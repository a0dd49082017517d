// Command-line parsing.
#include "app/Options.h"

#include <charconv>
#include <filesystem>

namespace {
// Succeeds only when the whole text is one int: "12" gives 12, while "12x", "+5", " 12" and ""
// fail. "-5" does parse, so each caller checks the range itself.
bool ToInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string Usage() {
    return "usage: tower [script FILE | demo | path | forecast | check] [--data-dir DIR] [--content DIR] [--size WxH] [--fullscreen]\n"
           "             [--floor N] [--seed N] [--low-effects] [--out DIR] [--renderer software|accelerated|auto]";
}

// The command word counts only as the first argument; further on it is an unknown argument. A
// repeated option overwrites its earlier value, except --content, which collects.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    size_t i = 0;
    if (i < args.size() && (args[i] == "script" || args[i] == "demo" || args[i] == "play" || args[i] == "path" || args[i] == "forecast" || args[i] == "check")) {
        o.command = args[i++];
        if (o.command == "script") {
            // Without this test `script --seed 5` would take "--seed" as the file name.
            if (i >= args.size() || args[i].rfind("--", 0) == 0) {
                error = "script: missing FILE";
                return std::nullopt;
            }
            o.file = args[i++];
        }
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, even another option, and moves i onto it
        // so that the loop steps past it. `a` still refers to the option itself.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + ": missing value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            std::error_code ec;
            // A path that does not exist passes; only an existing non-directory is refused. The
            // error_code overloads report trouble without throwing.
            if (std::filesystem::exists(o.dataDir, ec) && !std::filesystem::is_directory(o.dataDir, ec)) {
                error = "--data-dir: " + o.dataDir + " is not a directory";
                return std::nullopt;
            }
        } else if (a == "--content") {
            if (!value(v)) return std::nullopt;
            // A mistyped root would silently fall back to the built-in content.
            std::error_code ec;
            if (!std::filesystem::is_directory(v, ec)) {
                error = "--content: no directory " + v;
                return std::nullopt;
            }
            o.contentDirs.push_back(v);
        } else if (a == "--out") {
            if (!value(o.outDir)) return std::nullopt;
        } else if (a == "--renderer") {
            if (!value(v) || (v != "software" && v != "accelerated" && v != "auto")) {
                // value() may have set its own message already, so it is kept. This relies on the
                // caller passing in an empty `error`.
                if (error.empty()) error = "--renderer: expected software, accelerated or auto";
                return std::nullopt;
            }
            o.renderer = v;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            int w = 0, h = 0;
            // The text splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2"
            // leaves "720x2", which ToInt refuses. The npos test must come first, because npos + 1
            // wraps to 0.
            if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) || w < 160 || h < 90 || w > 8192 ||
                h > 8192) {
                error = "--size: expected WxH, for example 1280x720";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--floor") {
            int n = 0;
            if (!value(v) || !ToInt(v, n) || n < 1 || n > 61) {
                if (error.empty()) error = "--floor: expected a floor number from 1 to 61";
                return std::nullopt;
            }
            o.floor = n;
        } else if (a == "--seed") {
            int n = 0;
            // Read as an int, so the largest seed is 2147483647 and the cast below cannot change
            // the value.
            if (!value(v) || !ToInt(v, n) || n < 0) {
                if (error.empty()) error = "--seed: expected a non-negative number";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--low-effects") {
            o.lowEffects = true;
        } else if (a == "--help" || a == "-h") {
            // Help leaves by the same way as a fault: no options, and the usage text in `error`.
            error = Usage();
            return std::nullopt;
        } else {
            error = "unknown argument: " + a;
            return std::nullopt;
        }
    }
    return o;
}
