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
    GameObject* emptyHint = nullptr;  // "Main/Empty": the one-line hint shown while there is no slot
    Text* guidStr = nullptr;
    std::vector<MainData> datas;  // each slot's record as far as its row shows it
    std::vector<GameObject*> slots;
    bool isSceneOpen = false;

    void OnInit() override;
    void OnShow(const PanelPar& par) override;
    void SeekUI() override;
    void OnClose() override;
    void Update(float dt) override;
    // The time left before a pressed close button closes the panel; kNever otherwise.
    double WakeAfter() const override { return CloseButtonWake(); }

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
    // The widgets of one row, found once when the row is made: mode changes touch every row,
    // and a search by name per row and button would make them slow with many slots.
    struct RowWidgets {
        GameObject* buttons[5] = {};  // Choose, Choosing, Delete, Over, Get
        GameObject* green = nullptr;
        GameObject* clear = nullptr;
        Text* texts[11] = {};  // Stair, Timer, Name, Hp, Damage, Armor, RedKey, YellowKey, BlueKey, Coin, Lv
        Text* title = nullptr;
    };
    // Where a row's widgets lie, as child places worked out once on the template row: every row
    // is a copy of it, so a row finds its widgets without comparing names.
    class RowPlaces {
    public:
        static constexpr size_t kTexts = 0, kTitle = 10, kButtons = 11, kGreen = 16, kClear = 17, kHandlers = 18, kCount = 22;
        RowPlaces() = default;
        explicit RowPlaces(const GameObject& row);
        GameObject* At(const GameObject& row, size_t i) const;
        bool Of(const GameObject* row) const { return template_ == row; }

    private:
        const GameObject* template_ = nullptr;
        std::vector<int> steps_[kCount];
        bool found_[kCount] = {};
    };
    // The row's slot number: the number of the directory it shows (its place among the rows,
    // from 1, once the numbering has no hole).
    int RowNumber(GameObject* row) const;
    int RowIndex(GameObject* row) const;
    // `made`: a copy of the row template made beforehand (null: one is made here).
    void AddRow(const MainData& data, int32_t number, GameObject* made = nullptr);
    void FillRow(size_t index);
    void RemoveRow(size_t index);
    // The list height, the top bar and the mode of `chooseId`, over the rows as they are.
    void ApplyMode(int chooseId);
    void ShowCurrentMarkers();
    void ShowEmptyHint();
    void Mode(Button* pressed, const char* guide);
    void SetRowButton(GameObject* row, const char* name, bool on);
    // Reloads the game record of the current slot after the menu changed which slot that is.
    void FollowCurrentSlot();

    std::vector<int32_t> numbers_;    // slot number of each row
    std::vector<RowWidgets> widgets_;  // parallel to `slots`
    RowPlaces places_;
    mutable size_t lastIndex_ = 0;     // the row RowIndex found last
};
