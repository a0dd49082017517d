// The interface's side of flow/GameScreens.h: the screens by their panel classes.
#include "flow/GameScreens.h"

#include "core/PanelManager.h"
#include "ui/EndingPanel.h"
#include "ui/GamePanel.h"
#include "ui/MainPanel.h"

namespace GameScreens {
void OpenMainMenu() { PanelManager::Open<MainPanel>({}); }
void CloseMainMenu() { PanelManager::Close<MainPanel>(); }
void OpenHud() { PanelManager::Open<GamePanel>({}); }
void CloseHud() { PanelManager::Close<GamePanel>(); }
bool HudOpen() { return PanelManager::Get<GamePanel>() != nullptr; }
void OpenEnding() { PanelManager::Open<EndingPanel>({}); }
}  // namespace GameScreens
