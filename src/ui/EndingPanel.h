// The end of the climb, opened once the demon king of floor 60 has spoken his last words: the
// closing story, the hero's name and figures, a short credits roll, and a way back to the menu.
// The game record is marked cleared and saved before it opens (GameManager::ClearTower).
#pragma once
#include <algorithm>

#include "core/BasePanel.h"

class EndingPanel : public BasePanel {
    TOWER_BEHAVIOUR(EndingPanel)
public:
    Button* reMainButton = nullptr;
    GameObject* roll = nullptr;  // "Credits/View/Roll": the credits, moving up once through their view
    float rollSpeed = 36;        // reference pixels a second
    float rollEnd = 0;           // where the roll stops: all of it in the view, or its end at the bottom

    void OnInit() override;
    void SeekUI() override;
    void OnClose() override;
    void Update(float dt) override;
    // The roll moves every frame until it has reached its end; then the panel stands still.
    double WakeAfter() const override;
    void ReMainButton();

    // The number of the highest floor the hero has reached, from the record's floor flags.
    static int FloorsReached(const struct MainData& d);
};
