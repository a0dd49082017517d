// The save-slot panel.
#include "save/GameSavePanel.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/AudManager.h"
#include "core/FloorBgm.h"
#include "core/NormalAudManager.h"
#include "core/TipManager.h"
#include "flow/GameManager.h"
#include "platform/Instantiate.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "platform/Widgets.h"
#include "save/SaveManager.h"
#include "save/SlotSummary.h"
#include "save/SlotSummaryCache.h"

REGISTER_BEHAVIOUR(GameSavePanel);

namespace {
const char* const kRowButtons[] = {"Choose", "Choosing", "Delete", "Over", "Get"};
// The handlers of the rows' "Choose/Image", "Over/Image", "Delete/Image" and "Get/Image".
void (GameSavePanel::*const kRowHandlers[])(GameObject*) = {&GameSavePanel::SlotChooseButton, &GameSavePanel::SlotOverButton,
                                                            &GameSavePanel::SlotDeleteButton, &GameSavePanel::SlotGetButton};
std::string SlotDir(int n) { return "Data" + std::to_string(n); }
}  // namespace

void GameSavePanel::OnInit() {
    path = "UI/Panel/GameSavePanel";
    closeButtonPath = "Content/Close/Image";
    GameManager::Instance()->NoClick();
}

void GameSavePanel::OnShow(const PanelPar& par) {
    isSceneOpen = ParAt<bool>(par, 0, false);
    if (isSceneOpen) {
        // The current slot's files must be up to date before anything is copied from them.
        GameManager::Instance()->Save();
    }
    SeekUI();
    SetUI(par);
}

void GameSavePanel::SeekUI() {
    slot = Seek("Main/View/Viewport/Content/Slot");
    parent = Seek("Main/View/Viewport/Content");
    greenObj = Seek("Green");
    emptyHint = Seek("Main/Empty");
    guidStr = SeekText("GuideStr");
    newButton = SeekButton("Content/New/Image");
    closeButton = SeekButton("Content/Close/Image");
    overButton = SeekButton("Content/Over/Image");
    deleteButton = SeekButton("Content/Delete/Image");
    chooseButton = SeekButton("Content/Choose/Image");
    getButton = SeekButton("Content/Get/Image");
    enterButton = SeekButton("Content/Enter/Image");
    auto bind = [](Button* b, std::function<void()> f) {
        if (b) b->AddListener(std::move(f));
    };
    bind(newButton, [this] { NewButton(); });
    bind(closeButton, [this] { CloseButton(); });
    bind(overButton, [this] { OverButton(); });
    bind(deleteButton, [this] { DeleteButton(); });
    bind(chooseButton, [this] { ChooseButton(); });
    bind(getButton, [this] { GetButton(); });
    bind(enterButton, [this] { EnterButton(); });
    if (slot) slot->SetActive(false);
    UpdateStorageInfo(0);
}

void GameSavePanel::OnClose() { GameManager::Instance()->CanClick(); }

void GameSavePanel::Update(float dt) { TickCloseButton(dt); }

void GameSavePanel::DeleteAllSlot() {
    if (parent)
        for (size_t i = parent->ChildCount(); i-- > 1;) {
            GameObject* c = parent->Child(i);
            if (!c->activeSelf()) continue;
            // Out of the list at once, so that counts and row places are right in this frame too.
            c->SetParent(nullptr);
            c->SetActive(false);
            world().Destroy(c);
        }
    datas.clear();
    slots.clear();
    numbers_.clear();
    widgets_.clear();
}

// Reads every slot once; later changes (new, delete, overwrite) update the rows in place.
void GameSavePanel::UpdateStorageInfo(int chooseId) {
    DeleteAllSlot();
    SaveManager* sm = SaveManager::Instance();
    const std::vector<int32_t> numbers = sm->SlotNumbers();
    // An unreadable or missing record still gets its row, so row places stay slot numbers.
    const std::vector<MainData> records = SlotSummaryCache::Shared().Read(*sm, numbers);
    std::vector<GameObject*> rows;
    if (slot && parent) rows = CloneMany(world(), *slot, parent, numbers.size());
    for (size_t i = 0; i < rows.size(); ++i) AddRow(records[i], numbers[i], rows[i]);
    ApplyMode(chooseId);
}

void GameSavePanel::ShowEmptyHint() {
    if (emptyHint) emptyHint->SetActive(slots.empty());
}

void GameSavePanel::ApplyMode(int chooseId) {
    if (parent && parent->rect) parent->rect->size.y = 120.0f * static_cast<float>(slots.size()) + 10;
    ShowEmptyHint();
    if (isSceneOpen) {
        if (chooseButton) Show(chooseButton->gameObject()->parent(), false);
        if (enterButton) Show(enterButton->gameObject()->parent(), false);
        if (chooseId == 0 || chooseId == 2) OverButton();
        else if (chooseId == 1) DeleteButton();
    } else {
        if (overButton) Show(overButton->gameObject()->parent(), false);
        if (getButton) Show(getButton->gameObject()->parent(), false);
        if (chooseId == 0) ChooseButton();
        else if (chooseId == 1) DeleteButton();
        else if (chooseId == 2) OverButton();
    }
}

void GameSavePanel::CreateSlot(const MainData& data) {
    AddRow(data, numbers_.empty() ? 1 : numbers_.back() + 1);
}

void GameSavePanel::AddRow(const MainData& data, int32_t number, GameObject* made) {
    if (!slot || !parent) return;
    GameObject* row = made ? made : Clone(world(), *slot, parent);
    datas.push_back(data);
    slots.push_back(row);
    numbers_.push_back(number);
    if (!places_.Of(slot)) places_ = RowPlaces(*slot);
    RowWidgets w;
    for (size_t i = 0; i < std::size(kRowButtons); ++i) w.buttons[i] = places_.At(*row, RowPlaces::kButtons + i);
    w.green = places_.At(*row, RowPlaces::kGreen);
    w.clear = places_.At(*row, RowPlaces::kClear);
    for (size_t i = 0; i < std::size(w.texts); ++i)
        if (GameObject* o = places_.At(*row, RowPlaces::kTexts + i)) w.texts[i] = o->GetComponent<Text>();
    w.title = w.texts[RowPlaces::kTitle];
    widgets_.push_back(w);
    ShowEmptyHint();
    FillRow(slots.size() - 1);
    HideAllButton(row);
    for (size_t i = 0; i < std::size(kRowHandlers); ++i)
        if (GameObject* o = places_.At(*row, RowPlaces::kHandlers + i))
            if (auto* b = o->GetComponent<Button>()) b->AddListener([this, row, handler = kRowHandlers[i]] { (this->*handler)(row); });
    if (number != SaveManager::Instance()->dataNum && w.green) w.green->SetActive(false);
    // Shown last, made from the hidden template row: the parts hidden above never start up
    // only to stop again at once.
    row->SetActive(true);
}

void GameSavePanel::FillRow(size_t index) {
    const RowWidgets& w = widgets_[index];
    const MainData& data = datas[index];
    auto put = [&w](size_t i, const std::string& s) {
        if (Text* t = w.texts[i]) t->text = ValidUtf8(s);
    };
    put(0, std::to_string(data.quitLv) + " 层");
    put(1, GameManager::TimerText(data.playTimer));
    put(2, data.playerName);
    put(3, std::to_string(data.hp));
    put(4, std::to_string(data.attack));
    put(5, std::to_string(data.armor));
    put(6, std::to_string(data.redKey));
    put(7, std::to_string(data.yellowKey));
    put(8, std::to_string(data.blueKey));
    put(9, std::to_string(data.coin));
    put(RowPlaces::kTitle, "存档" + std::to_string(numbers_[index]));
    if (w.clear) w.clear->SetActive(data.isClear);
}

GameSavePanel::RowPlaces::RowPlaces(const GameObject& row) : template_(&row) {
    static const char* const kPaths[kCount] = {
        "Stair/Text", "Timer/Text", "Name/Text",  "Hp/Text",      "Damage/Text",  "Armor/Text",   "RedKey/Text",
        "YellowKey/Text", "BlueKey/Text", "Coin/Text", "Lv/Text",
        "Choose",     "Choosing",   "Delete",     "Over",         "Get",
        "Green",      "Clear",
        "Choose/Image", "Over/Image", "Delete/Image", "Get/Image"};
    for (size_t i = 0; i < kCount; ++i) {
        GameObject* o = row.Find(kPaths[i]);
        if (!o) continue;
        std::vector<int>& steps = steps_[i];
        for (const GameObject* at = o; at != &row; at = at->parent()) steps.insert(steps.begin(), at->SiblingIndex());
        found_[i] = true;
    }
}

GameObject* GameSavePanel::RowPlaces::At(const GameObject& row, size_t i) const {
    if (!found_[i]) return nullptr;
    const GameObject* at = &row;
    for (int step : steps_[i])
        if (!(at = at->Child(static_cast<size_t>(step)))) return nullptr;
    return const_cast<GameObject*>(at);
}

void GameSavePanel::RemoveRow(size_t index) {
    GameObject* row = slots[index];
    row->SetParent(nullptr);
    row->SetActive(false);
    world().Destroy(row);
    datas.erase(datas.begin() + static_cast<std::ptrdiff_t>(index));
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(index));
    numbers_.erase(numbers_.begin() + static_cast<std::ptrdiff_t>(index));
    widgets_.erase(widgets_.begin() + static_cast<std::ptrdiff_t>(index));
    ShowEmptyHint();
}

void GameSavePanel::ShowCurrentMarkers() {
    const int cur = SaveManager::Instance()->dataNum;
    for (size_t i = 0; i < widgets_.size(); ++i)
        if (widgets_[i].green) widgets_[i].green->SetActive(numbers_[i] == cur);
}

void GameSavePanel::SetRowButton(GameObject* row, const char* name, bool on) {
    const int i = RowIndex(row);
    for (size_t b = 0; i >= 0 && b < std::size(kRowButtons); ++b)
        if (std::string_view(kRowButtons[b]) == name) {
            if (GameObject* o = widgets_[static_cast<size_t>(i)].buttons[b]) o->SetActive(on);
            return;
        }
    if (std::string_view(name) == "Green" && i >= 0) {
        if (GameObject* g = widgets_[static_cast<size_t>(i)].green) g->SetActive(on);
        return;
    }
    if (GameObject* o = row->Find(name)) o->SetActive(on);
}

void GameSavePanel::HideAllButton(GameObject* row) {
    const int i = RowIndex(row);
    if (i < 0) return;
    for (GameObject* b : widgets_[static_cast<size_t>(i)].buttons)
        if (b) b->SetActive(false);
}

int GameSavePanel::RowIndex(GameObject* row) const {
    // Mode changes walk the rows in order, so the row asked for is almost always the next one.
    if (lastIndex_ < slots.size() && slots[lastIndex_] == row) return static_cast<int>(lastIndex_);
    if (lastIndex_ + 1 < slots.size() && slots[lastIndex_ + 1] == row) return static_cast<int>(++lastIndex_);
    auto it = std::find(slots.begin(), slots.end(), row);
    if (it == slots.end()) return -1;
    lastIndex_ = static_cast<size_t>(it - slots.begin());
    return static_cast<int>(lastIndex_);
}

int GameSavePanel::RowNumber(GameObject* row) const {
    const int i = RowIndex(row);
    return i < 0 ? 0 : numbers_[static_cast<size_t>(i)];
}

void GameSavePanel::Mode(Button* pressed, const char* guide) {
    SetText(guidStr, guide);
    if (greenObj && pressed) {
        greenObj->SetParent(pressed->gameObject());
        greenObj->localPosition = {0, 0, 0};
        if (greenObj->rect) greenObj->rect->pos = {0, 0};
    }
    for (GameObject* row : slots) HideAllButton(row);
}

void GameSavePanel::OverButton() {
    Mode(overButton, "点击存档右边的覆盖，把当前存档覆盖到目标存档");
    int cur = SaveManager::Instance()->dataNum;
    for (size_t i = 0; i < slots.size(); ++i) SetRowButton(slots[i], "Over", numbers_[i] != cur);
    PlayClick();
}

void GameSavePanel::ChooseButton() {
    Mode(chooseButton, "点击存档右边的选择，表示进入游戏后的存档");
    int cur = SaveManager::Instance()->dataNum;
    for (size_t i = 0; i < slots.size(); ++i) {
        SetRowButton(slots[i], "Choose", true);
        if (numbers_[i] == cur) SetRowButton(slots[i], "Choosing", true);
        else SetRowButton(slots[i], "Choose", true);
    }
    PlayClick();
}

void GameSavePanel::DeleteButton() {
    Mode(deleteButton, "点击存档右边的删除，删除存档,无法删除正在进行的存档");
    int cur = SaveManager::Instance()->dataNum;
    for (size_t i = 0; i < slots.size(); ++i) SetRowButton(slots[i], "Delete", !isSceneOpen || numbers_[i] != cur);
    PlayClick();
}

void GameSavePanel::GetButton() {
    Mode(getButton, "点击存档右边的读取，开始目标存档游戏");
    int cur = SaveManager::Instance()->dataNum;
    for (size_t i = 0; i < slots.size(); ++i) SetRowButton(slots[i], "Get", numbers_[i] != cur);
    PlayClick();
}

void GameSavePanel::EnterButton() {
    Mode(enterButton, "直接进入游戏");
    GameManager::Instance()->StartEnterGame();
    PlayClick();
    // The tune of the floor the game resumes on (the record is loaded by now).
    FloorBgm::Play(GameManager::Instance()->data.quitLv);
}

void GameSavePanel::NewButton() {
    Mode(newButton, "创建了一个新存档，再次点击则再创建一个新存档");
    SaveManager* sm = SaveManager::Instance();
    int k = parent ? static_cast<int>(parent->ChildCount()) : 1;
    // With a hole in the numbering (an interrupted renumbering can leave Data1 and Data3) k names
    // a slot whose game the list does not show; the new slot fills the lowest hole instead of
    // overwriting that game.
    if (sm->fileHandler->CheckDirector(sm->path, SlotDir(k)))
        for (k = 1; sm->fileHandler->CheckDirector(sm->path, SlotDir(k)); ++k) {
        }
    sm->fileHandler->CreateDirector(sm->path, SlotDir(k));
    MainData fresh = MainData::Fresh();
    sm->Save(SlotDir(k), fresh, "MainData");
    // The new slot is the last one in the usual case: one row more, nothing re-read.
    if (sm->fileHandler->CheckDirector(sm->path, SlotDir(k)) && (numbers_.empty() || k > numbers_.back())) {
        AddRow(fresh, k);
        ApplyMode(0);
    } else {
        UpdateStorageInfo(0);
    }
    TipManager::Instance()->CreateInfo("<color=yellow> 新建存档 </color>成功");
    PlayClick();
}

void GameSavePanel::CloseButton() {
    isCloseButton = true;
    PlayClick();
}

void GameSavePanel::SlotChooseButton(GameObject* row) {
    for (GameObject* r : slots) {
        SetRowButton(r, "Choose", true);
        SetRowButton(r, "Choosing", false);
        SetRowButton(r, "Green", false);
    }
    SetRowButton(row, "Choose", false);
    SetRowButton(row, "Choosing", true);
    SetRowButton(row, "Green", true);
    SaveManager::Instance()->dataNum = RowNumber(row);
    FollowCurrentSlot();
    PlayClick();
}

void GameSavePanel::SlotGetButton(GameObject* row) {
    // The floor being played belongs to the current slot: leave it (saved there) before the
    // slot changes, or leaving it later would write this game's floor into the chosen slot.
    if (isSceneOpen) GameManager::Instance()->UnlockLv();
    SaveManager::Instance()->dataNum = RowNumber(row);
    GameManager::Instance()->StartEnterGame();
    PlayClick();
}

void GameSavePanel::SlotOverButton(GameObject* row) {
    SaveManager* sm = SaveManager::Instance();
    int k = RowNumber(row);
    sm->fileHandler->CopyDataTo(FileHandler::Combine(sm->path, SlotDir(sm->dataNum)), FileHandler::Combine(sm->path, SlotDir(k)));
    TipManager::Instance()->CreateInfo("<color=yellow> 覆盖 </color>成功");
    // Only the target changed: its record is read again, the other rows stay as they are.
    if (const int i = RowIndex(row); i >= 0) {
        datas[static_cast<size_t>(i)] = SlotSummary::Read(*sm, SlotDir(k));
        FillRow(static_cast<size_t>(i));
    }
    ApplyMode(2);
    PlayClick();
}

void GameSavePanel::SlotDeleteButton(GameObject* row) {
    if (slots.size() < 2) {
        TipManager::Instance()->CreateInfo("<color=red> 删除 </color>失败，至少保留一个存档");
        return;
    }
    SaveManager* sm = SaveManager::Instance();
    const int index = RowIndex(row);
    const int k = RowNumber(row);
    if (index < 0) return;
    // Success is reported only for a directory that is really gone (a name that is not a slot,
    // a link or a failing disk leave it there).
    if (!sm->fileHandler->DeleteDirector(sm->path, SlotDir(k))) {
        TipManager::Instance()->CreateInfo("<color=red> 删除 </color>失败");
        UpdateStorageInfo(1);
        return;
    }
    if (k < sm->dataNum) sm->dataNum -= 1;
    else if (k == sm->dataNum) sm->dataNum = 1;
    RemoveRow(static_cast<size_t>(index));
    // The rows behind move down one number with their directories.
    bool inPlace = true;
    for (size_t i = static_cast<size_t>(index); i < slots.size(); ++i) {
        const int32_t from = numbers_[i], to = from - 1;
        sm->fileHandler->ChangeNameDirectory(FileHandler::Combine(sm->path, SlotDir(to)), FileHandler::Combine(sm->path, SlotDir(from)));
        if (!sm->fileHandler->CheckDirector(sm->path, SlotDir(to))) inPlace = false;
        numbers_[i] = to;
        if (widgets_[i].title) widgets_[i].title->text = "存档" + std::to_string(to);
    }
    FollowCurrentSlot();
    if (inPlace) {
        ShowCurrentMarkers();
        ApplyMode(1);
    } else {
        UpdateStorageInfo(1);  // a rename failed: show what the disk holds
    }
    TipManager::Instance()->CreateInfo("<color=yellow> 删除 </color>成功");
    PlayClick();
}

void GameSavePanel::FollowCurrentSlot() {
    // In the menu the game manager still holds the record it loaded earlier, and closing the
    // settings saves that record into the current slot: once the current slot is another game,
    // that save would overwrite it. During play the record is the game being played and stays.
    if (isSceneOpen) return;
    GameManager* gm = GameManager::Instance();
    GameData settings = gm->gameData;  // changed in memory, not necessarily saved yet
    gm->Load();
    gm->gameData = settings;
}
