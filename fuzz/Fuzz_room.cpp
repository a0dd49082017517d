// Fuzzes a floor set up from a room record: the input is a floor number on its first line and
// the bytes of that floor's room record after it. One game runs for all inputs (started once,
// entered once, in a data directory of its own); each input is written as the slot's record
// for that floor, which is then built, set up and played for a few frames, and dumped.
#include <stdlib.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Dump.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "flow/GameManager.h"
#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "save/SaveManager.h"

namespace {

struct Session {
    std::unique_ptr<Game> game;
    std::unique_ptr<ScriptRunner> runner;
    std::ostringstream out;
    std::filesystem::path slot;
};

// Runs `fn` inside the next frame, where game code expects to run.
void InFrame(Session& s, std::function<void()> fn) {
    struct Once : Behaviour {
        std::function<void()> fn;
        void Update(float) override {
            if (!fn) return;
            std::function<void()> f = std::move(fn);
            fn = nullptr;
            f();
            world().Destroy(gameObject());
        }
    };
    s.game->world().CreateObject("FuzzStep")->AddComponent<Once>()->fn = std::move(fn);
    s.runner->Frame();
}

// Never destroyed: the game must not outlive the runtime's own statics at exit, and the
// process ends right after the last input anyway.
Session* Start() {
    Session& s = *new Session;
    char dir[] = "/tmp/tower-fuzz-room-XXXXXX";
    if (!mkdtemp(dir)) abort();
    // The data directory goes with the process; the game itself is left standing.
    static const std::string* made = new std::string(dir);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(*made, ec);
    });
    Options o;
    o.command = "script";
    o.dataDir = dir;
    o.seed = 1;
    Log::SetEcho(false);
    s.game = std::make_unique<Game>(o);
    std::string error;
    if (!s.game->Start(error)) abort();
    s.runner = std::make_unique<ScriptRunner>(*s.game, s.out);
    // Into the first slot's new game, past the black transition.
    nlohmann::json steps = nlohmann::json::parse(
        R"([{"frames":1},{"click":"MainPanel/Start"},{"click":"GameSavePanel/Content/Enter/Image"},{"wait":1.0}])");
    if (s.runner->Run(steps, error) != 0) abort();
    s.slot = std::filesystem::path(dir) / SaveManager::Instance()->SlotName();
    return &s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Session* s = Start();
    std::string_view in(reinterpret_cast<const char*>(data), size);
    int floor = 1;
    size_t eol = in.find('\n');
    if (eol != std::string_view::npos && eol > 0 && eol <= 2) {
        int n = 0;
        bool digits = true;
        for (char c : in.substr(0, eol)) digits = digits && c >= '0' && c <= '9', n = n * 10 + (c - '0');
        if (digits && n >= 1 && n <= 61) {
            floor = n;
            in.remove_prefix(eol + 1);
        }
    }
    // Leaving the floor being played saves its record, so the input is written after that and
    // before the new floor reads it (the build waits one frame).
    InFrame(*s, [&] { GameManager::Instance()->CreateLv(floor); });
    {
        std::ofstream f(s->slot / ("Room" + std::to_string(floor)), std::ios::binary | std::ios::trunc);
        f.write(in.data(), static_cast<std::streamsize>(in.size()));
    }
    for (int i = 0; i < 6; ++i) s->runner->Frame();
    (void)DumpState(s->game->world()).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    Log::TakeCaptured();
    s->out.str("");
    return 0;
}
