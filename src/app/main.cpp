// Entry point: `tower` plays in a window (or the headless demo where no display exists),
// `tower script FILE` runs scripted input headless, `tower demo` runs the demo tour,
// `tower path` answers one pathfinding request from stdin, `tower forecast` one fight forecast.
#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/CheckCommand.h"
#include "app/Demo.h"
#include "app/ForecastCommand.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/QuitSignal.h"
#include "app/PathCommand.h"
#include "app/ScriptRunner.h"
#include "app/WindowHost.h"
#include "platform/InputFile.h"
#include "platform/Log.h"
#include "save/FileHandler.h"
#include "save/MainData.h"
#include "platform/Resources.h"

namespace {

int Fail(int status, const std::string& line) {
    std::fprintf(stderr, "tower: %s\n", line.c_str());
    return status;
}

int RunSteps(Game& game, const nlohmann::json& steps) {
    ScriptRunner runner(game, std::cout);
    std::string error;
    int status = runner.Run(steps, error);
    // The menu's quit or a stop signal ended the run: the game in progress is kept.
    const bool saved = game.world().quitRequested && game.SaveOnQuit();
    if (const int sig = QuitSignal::Raised()) {
        std::cout.flush();
        return Fail(128 + sig, "stopped by signal " + std::to_string(sig) + (saved ? "; the game in progress was saved" : ""));
    }
    if (status != 0) return Fail(status, error);
    return 0;
}

// A fresh directory of an unguessable name (mkdtemp), made ours alone: a fixed name in the
// shared temporary directory could be planted beforehand as a link to somewhere else.
std::optional<std::string> ScratchDir(const char* stem) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (std::string(stem) + "-XXXXXX")).string();
    if (ec || !mkdtemp(pattern.data())) return std::nullopt;
    return pattern;
}

// The walkthrough's saved games, each played in a scratch data directory of its own (never the
// player's), copied from its save folder.
int RunVisits(Options options, const std::string& out, int firstShot) {
    namespace fs = std::filesystem;
    std::string error;
    std::vector<DemoVisit> visits = DemoVisits(out, firstShot, error);
    if (!error.empty()) return Fail(1, "demo: " + error);
    for (const DemoVisit& v : visits) {
        std::optional<std::string> made = ScratchDir("tower-demo-visit");
        if (!made) return Fail(1, "demo: cannot create a temporary data directory for " + v.name + ": " + std::strerror(errno));
        const std::string& dir = *made;
        std::error_code ec;
        fs::create_directories(fs::path(dir) / "Data1", ec);
        for (const auto& e : fs::directory_iterator(v.slot, ec))
            if (e.is_regular_file(ec) && !e.is_symlink(ec) && e.path().filename() != "demo.steps")
                fs::copy_file(e.path(), fs::path(dir) / "Data1" / e.path().filename(), ec);
        options.dataDir = dir;
        int status = 1;
        {
            Game game(options);
            status = game.Start(error) ? RunSteps(game, v.steps) : Fail(1, error);
        }
        Log::CloseFile();
        fs::remove_all(dir, ec);
        if (status != 0) return status;
    }
    return 0;
}

int RunDemo(Options options) {
    namespace fs = std::filesystem;
    // The demo plays in a data directory of its own, so it never touches the player's saves.
    bool ownData = options.dataDir.empty();
    if (ownData) {
        std::optional<std::string> dir = ScratchDir("tower-demo-data");
        if (!dir) return Fail(1, "demo: cannot create a temporary data directory: " + std::string(std::strerror(errno)));
        options.dataDir = *dir;
    }
    std::string out = options.outDir.empty() ? "tower-demo" : options.outDir;
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) return Fail(1, "demo: cannot create " + out + ": " + ec.message());
    Log::SetEcho(false);  // the log file in the data directory keeps the lines
    // Where no game is saved yet, the tour's game is a new one that owns a floor watch and a
    // monster manual, so the tour can show the stairs panel and the manual. A data directory with
    // games keeps them as they are: the tour makes a new slot and plays that. The game closes any
    // hole in the slot numbers when it starts, so the new slot's row comes after all the others.
    bool seeded = !fs::exists(fs::path(options.dataDir) / "Data1", ec);
    int newSlot = 0;
    if (seeded) {
        fs::create_directories(options.dataDir, ec);
        MainData fresh = MainData::Fresh();
        fresh.stairNum = 1;
        fresh.monsterNum = 1;
        FileHandler(options.dataDir).Save(fresh, options.dataDir, "Data1", "MainData");
    } else {
        newSlot = static_cast<int>(FileHandler(options.dataDir).SlotNumbers(options.dataDir, "Data").size()) + 1;
    }
    const nlohmann::json tour = DemoSteps(out, newSlot);
    int status = 1;
    {
        // The tour's game ends before the visits start games of their own.
        Game game(options);
        std::string error;
        if (!game.Start(error)) return Fail(1, error);
        status = RunSteps(game, tour);
    }
    if (status == 0) status = RunVisits(options, out, DemoShotCount(tour) + 1);
    if (status == 0) std::fprintf(stderr, "tower: demo screenshots written to %s\n", fs::absolute(out).string().c_str());
    if (ownData) {
        Log::CloseFile();
        fs::remove_all(options.dataDir, ec);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const uint64_t startedAt = SDL_GetPerformanceCounter();
    // SDL would turn these into a window close event that headless runs never read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QuitSignal::Install();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<Options> parsed = ParseOptions(args, error);
    if (!parsed) return Fail(2, error);
    Options options = *parsed;

    if (options.command == "script") {
        nlohmann::json steps;
        if (!ScriptRunner::LoadFile(options.file, steps, error)) return Fail(2, error);
        Log::SetEcho(false);  // the dump carries the log lines
        Game game(options);
        if (!game.Start(error)) return Fail(1, error);
        return RunSteps(game, steps);
    }
    if (options.command == "demo") return RunDemo(options);
    if (options.command == "check") {
        Log::SetEcho(false);  // faults are the output; the loaders' own log lines would repeat them
        std::vector<std::filesystem::path> roots(options.contentDirs.begin(), options.contentDirs.end());
        Resources::Instance().SetRoots(roots);
        return CheckCommand::Run(std::cout);
    }
    if (options.command == "forecast") {
        std::string text;
        if (!ReadStdin(text, error)) return Fail(2, "forecast: " + error);
        int status = ForecastCommand::Run(text, std::cout, error);
        return status == 0 ? 0 : Fail(status, error);
    }
    if (options.command == "path") {
        std::string text;
        if (!ReadStdin(text, error)) return Fail(2, "path: " + error);
        int status = PathCommand::Run(text, std::cout, error);
        return status == 0 ? 0 : Fail(status, error);
    }

    // Without a display (or a window) the demo shows what the game looks like instead.
    bool fallback = SDL_InitSubSystem(SDL_INIT_VIDEO) != 0;
    if (fallback) error = SDL_GetError();
    // SDL falls back to drivers that show nothing when no display server runs.
    const char* driver = fallback ? nullptr : SDL_GetCurrentVideoDriver();
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        fallback = true;
        error = std::string("video driver ") + driver;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!fallback) {
        Game game(options);
        if (!game.Start(error)) return Fail(1, error);
        WindowHost window(game, startedAt);
        if (window.Open(error)) {
            game.OpenAudio();
            return window.Run();
        }
        fallback = true;
    }
    std::fprintf(stderr, "tower: no display (%s); running the headless demo instead\n", error.c_str());
    return RunDemo(options);
}
