// Shared set-up of the benches that measure play: a game started headless and entered on floor 1
// with the one-time greeting and door hint already seen.
#pragma once
#include <memory>
#include <string>

#include "app/Game.h"

// Runs n frames of the game's world at the frame rate.
void RunFrames(Game& game, int n);
// Starts a game with `options` and enters floor 1 of slot 1; null (with `error`) when it cannot start.
std::unique_ptr<Game> EnterFloorOne(const Options& options, std::string& error);
