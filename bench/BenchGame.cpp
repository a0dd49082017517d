// Shared set-up of the play benches.
#include "BenchGame.h"

#include "flow/GameManager.h"
#include "platform/Log.h"

void RunFrames(Game& game, int n) {
    for (int i = 0; i < n; ++i) game.world().Frame(Game::kFrameTime);
}

std::unique_ptr<Game> EnterFloorOne(const Options& options, std::string& error) {
    Log::SetEcho(false);
    auto game = std::make_unique<Game>(options);
    if (!game->Start(error)) return nullptr;
    RunFrames(*game, 2);
    GameManager* gm = GameManager::Instance();
    gm->StartEnterGame();
    // No greeting: its dialogue is not part of what the benches measure. The entry has just read
    // the new game's record (it runs up to its first wait at once), so the flags are set on that.
    gm->data.isNew = false;
    gm->data.isFirstOpenDoor = false;
    RunFrames(*game, 120);
    return game;
}
