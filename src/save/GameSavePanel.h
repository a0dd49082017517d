// The save slots: list them, and create, choose, enter, load, overwrite and delete them.
#pragma once
#include <algorithm>
#include <vector>

#include "core/BasePanel.h"
#include "save/MainData.h"

class GameSavePanel : public BasePanel {
    TOWER_BEHAVIOUR(GameSavePanel)
public:
    GameObject* slot = nullptr;
    GameObject* parent = nullptr;
    Button* overButton = nullptr;
    Button* chooseButton = nullptr;
    Button* deleteButton = nullptr;
    Button* newButton = nullptr;
    Button* closeButton = nullptr;
    Button* getButton = nullptr;
    Button* enterButton = nullptr;
    GameObject* greenObj = nullptr;
    Text* guidStr = nullptr;
    std::vector<MainData> datas;
    std::vector<GameObject*> slots;
    bool isSceneOpen = false;
    bool isCloseButton = false;
    float closeButtonTimer = 0.1f;

    void OnInit() override;
    void OnShow(const PanelPar& par) override;
    void SeekUI() override;
    void OnClose() override;
    void Update(float dt) override;
    // The time left before a pressed close button closes the panel; kNever otherwise.
    double WakeAfter() const override { return isCloseButton ? std::max(0.0f, closeButtonTimer) : kNever; }

    void NewButton();
    void OverButton();
    void ChooseButton();
    void DeleteButton();
    void GetButton();
    void EnterButton();
    void CloseButton();
    void SlotChooseButton(GameObject* row);
    void SlotOverButton(GameObject* row);
    void SlotDeleteButton(GameObject* row);
    void SlotGetButton(GameObject* row);

    void UpdateStorageInfo(int chooseId);
    void CreateSlot(const MainData& data);
    void HideAllButton(GameObject* row);
    void DeleteAllSlot();

private:
    // The row's slot number: its place among the rows, from 1.
    int RowNumber(GameObject* row) const;
    void Mode(Button* pressed, const char* guide);
    void SetRowButton(GameObject* row, const char* name, bool on);
    // Reloads the game record of the current slot after the menu changed which slot that is.
    void FollowCurrentSlot();
};
