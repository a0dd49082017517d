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
    gm->data.isNew = false;  // no greeting: its dialogue is not part of what the benches measure
    gm->data.isFirstOpenDoor = false;
    gm->StartEnterGame();
    RunFrames(*game, 120);
    return game;
}
