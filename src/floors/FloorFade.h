// The floor change as the game asks for it: the HUD's black fade that swaps the floor while dark.
// Declared here so that the floors, the shops and the game manager need no HUD panel; the fade
// panel (ui/ChooseLvBlack.cpp) defines it.
#pragma once

// Opens the fade to floor `roomId` (61 the hidden floor, -1 the main menu); `isUp` tells which
// staircase the hero arrives beside.
void OpenFloorFade(int roomId, bool isUp);
