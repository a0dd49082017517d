// Setting up one run of the game.
#include "app/Game.h"

#include <SDL.h>

#include <filesystem>

#include "app/ClipCache.h"
#include "core/EventManager.h"
#include "flow/GameManager.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Instantiate.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "save/SaveManager.h"

// Prepares the process-wide services for one run, then checks the content and builds the scene.
// The constructor sets content roots, data directory, log, random seed and game settings, and
// leaves failures for Start to report. Start requires the templates listed here and the animation
// controllers before it creates the world, so world() and RouteInput may be used only after it has
// returned true. OpenAudio is separate because a run can go on without sound.
std::vector<std::string> StartupTemplates() {
    return {"Scenes/Main", "UI/Panel/MainPanel", "UI/Panel/GameSavePanel", "UI/Panel/SettingPanel", "UI/Panel/GamePanel",
            "UI/Black/ChooseLvBlack"};
}

Game::Game(const Options& options) : options_(options) {
    std::vector<std::filesystem::path> roots(options.contentDirs.begin(), options.contentDirs.end());
    Resources::Instance().SetRoots(roots);
    // The order matters: the directory is chosen before it is asked for, and created before the
    // log is opened inside it.
    if (!options.dataDir.empty()) SaveManager::SetDataDirectory(options.dataDir);
    std::string dataDir = SaveManager::DataDirectory();
    // The error code only keeps create_directories from throwing; Start tests for the directory
    // itself.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    Log::OpenFile((std::filesystem::path(dataDir) / "tower.log").string());
    if (options.seed) Random::Seed(*options.seed);
    GameManager::Settings s;
    s.isApk = options.lowEffects;
    if (options.floor) {
        s.isOpenTest = true;
        s.testLv = *options.floor;
    }
    GameManager::Configure(s);
    EventManager::Reset();
}

Game::~Game() {
    // The world goes first, while audio and log are still there for its objects, and the log
    // closes last.
    world_.reset();
    AudioOut::Close();
    // AudioClip holds a bare pointer to the cache, which is freed only after this body, so the
    // pointer is cleared here.
    if (clipCache_) AudioClip::SetStore(nullptr);
    Log::CloseFile();
}

void Game::OpenAudio() {
    std::string error;
    if (!AudioOut::OpenDevice(error)) {
        Log::Write("no audio device (" + error + "); sound is off");
        return;
    }
    clipCache_ = std::make_unique<ClipCache>(ClipCache::DefaultDir());
    AudioClip::SetStore(clipCache_.get());
}

void Game::CheckAnimations() {
    // Controllers are loaded by name when an object wakes; a broken one must stop the start-up
    // with its own file named, not surface later as a log line or an exception mid-frame.
    for (const std::filesystem::path& root : Resources::Instance().Roots()) {
        // A root without an "Anim" folder sets ec and is skipped. increment(ec) is used because ++
        // could throw a filesystem error, which Start does not catch.
        std::error_code ec;
        for (std::filesystem::directory_iterator it(root / "Anim", ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".json" && it->is_regular_file(ec))
                Animator::Require("Anim/" + it->path().stem().string());
    }
}

bool Game::Start(std::string& error) {
    // Without it every save would fail quietly and the player would lose the session.
    std::error_code ec;
    if (!std::filesystem::is_directory(SaveManager::DataDirectory(), ec)) {
        error = "data directory " + SaveManager::DataDirectory() + " cannot be created";
        return false;
    }
    Resources& res = Resources::Instance();
    try {
        for (const std::string& path : StartupTemplates()) {
            std::shared_ptr<Template> t = res.RequireTemplate(path);
            std::vector<std::string> problems = CheckTemplate(*t);
            if (!problems.empty()) {
                // `error` holds one line, so only the first problem is passed on.
                error = problems.front();
                return false;
            }
        }
        CheckAnimations();
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    // Created only now, so a failed check above leaves no world behind.
    world_ = std::make_unique<World>();
    try {
        Instantiate(*world_, res.LoadTemplate("Scenes/Main").get(), nullptr);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    return true;
}

void Game::RouteInput() {
    padFocus_.Route(*world_);
    uiInput_.Route(*world_);
}
