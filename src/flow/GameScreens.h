// The screens the game manager opens and closes itself: the main menu, the HUD and the ending.
// Declared here so that the game manager needs no interface panel; the interface shell defines
// them (ui/GameScreens.cpp), as the fade panel defines OpenFloorFade.
#pragma once

namespace GameScreens {
void OpenMainMenu();
void CloseMainMenu();
void OpenHud();
void CloseHud();
// The HUD is open: a game is being played, whatever panel stands over it.
bool HudOpen();
void OpenEnding();
}  // namespace GameScreens
