// The stairs panel.
#include "floors/StairPanel.h"

#include "core/PanelManager.h"
#include "core/TipManager.h"
#include "floors/FloorFade.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "platform/Instantiate.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"
#include "platform/WorldView.h"

// Builds the floor list, tracks which floor is selected and starts travel to it. SeekUI finds the
// widgets first and then has StartInit clone one entry per floor, each wired to ClickStair.
// ClickStair keeps the choice in targetNum, which EnterButton reads to travel and then resets.
// Both buttons only flag the close; Update carries it out later.
REGISTER_BEHAVIOUR(StairPanel);

namespace {
// Floor numbers start at 1 and unlockLv at 0, so floor 1 reads element 0. Testing n >= 1 first
// keeps a negative number from wrapping in the cast.
bool Reached(int n) {
    const MainData& d = GameManager::Instance()->data;
    return n >= 1 && static_cast<size_t>(n) <= d.unlockLv.size() && d.unlockLv[static_cast<size_t>(n - 1)];
}
}  // namespace

// The result is also the child index under an entry's "IconContent", so the order of these names
// must match the order of the icons there.
int StairPanel::IconOf(const std::string& service) {
    static const char* const kNames[] = {"商店1", "商店2", "买钥匙", "卖钥匙", "盾商", "剑商"};
    for (int i = 0; i < 6; ++i)
        if (service == kNames[i]) return i;
    return -1;
}

void StairPanel::OnInit() {
    path = "UI/Panel/StairPanel";
    closeButtonPath = "Close";
    // Paired with CanClick in OnClose.
    GameManager::Instance()->NoClick();
    GameManager::Instance()->Save();
}

void StairPanel::SeekUI() {
    slot = Seek("Choose/Stair/Viewport/Content/Slot");
    slotParent = Seek("Choose/Stair/Viewport/Content");
    closeButton = SeekButton("Close");
    enterButton = SeekButton("Enter");
    green = Seek("Green");
    Show(slot, false);
    if (closeButton) closeButton->AddListener([this] { CloseButton(); });
    if (enterButton) enterButton->AddListener([this] { EnterButton(); });
    // The preview area shows the game manager's floor copy, wherever in the world it lies.
    if (GameObject* preview = Seek("PreviewFrame/Preview"))
        if (auto* view = preview->GetComponent<WorldView>()) view->target.target = GameManager::Instance()->mapParent.get();
    // Must come last: it selects the current floor at once, which already needs the green
    // highlight.
    StartInit();
}

void StairPanel::StartInit() {
    if (!slot || !slotParent) return;
    GameManager* gm = GameManager::Instance();
    SceneDataSetting* here = SceneManager::CurrentData();
    const int current = here ? here->roomId : -1;
    for (int n = 1; n <= 60; ++n) {
        GameObject* entry = Clone(world(), *slot, slotParent);
        entry->SetActive(true);
        entry->localScale = {1, 1, 1};
        // The click handler parses the floor number back out of this name, so it must stay a plain
        // number.
        entry->name = std::to_string(n);
        if (GameObject* num = entry->Find("Num"))
            if (auto* t = num->GetComponent<Text>()) t->text = std::to_string(n);
        bool reached = Reached(n);
        if (reached) Show(entry->Find("Lock"), false);
        if (GameObject* bg = entry->Find("Bg"))
            if (auto* b = bg->GetComponent<Button>()) {
                WeakRef<GameObject> e = entry;
                b->AddListener([this, e] {
                    if (GameObject* self = e.get()) ClickStair(std::atoi(self->name.c_str()), self, false);
                });
            }
        // targetNum is still -1 here, so this selects the floor instead of travelling to it.
        if (n == current) ClickStair(n, entry, true);
        if (reached && static_cast<size_t>(n) <= gm->stairData.size()) {
            GameObject* icons = entry->Find("IconContent");
            const std::string& list = gm->stairData[static_cast<size_t>(n - 1)];
            size_t start = 0;
            // Splits the list at each bar: "商店1|剑商" shows icon 0, then the rest after the last bar
            // gives icon 5 and ends the loop. Unknown or empty names show nothing.
            while (icons) {
                size_t bar = list.find('|', start);
                int icon = IconOf(list.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
                if (icon >= 0) Show(icons->Child(static_cast<size_t>(icon)), true);
                if (bar == std::string::npos) break;
                start = bar + 1;
            }
        }
    }
    // 60 rows of 66 plus 8 make a height of 3968.
    if (slotParent->rect) slotParent->rect->size.y = 66.0f * 60 + 8;
}

void StairPanel::ClickStair(int num, GameObject* parent, bool isEnterClick) {
    if (Reached(num)) {
        if (num == targetNum && targetNum != -1) {
            // A second tap on the selected entry travels, like the enter button.
            EnterButton();
            return;
        }
        GameManager::Instance()->LoadMapPre(num);
        if (green && parent) {
            green->SetParent(parent);
            green->localPosition = {0, 0, 0};
            if (green->rect) green->rect->pos = {0, 0};
            green->SetSiblingIndex(1);
            green->SetActive(true);
        }
        // Set only for a reached floor; tapping a locked one keeps the earlier selection.
        targetNum = num;
    } else {
        TipManager::Instance()->CreateInfo("<color=red> 未解锁 </color>层级");
    }
    if (!isEnterClick) PlayClick();
}

void StairPanel::EnterButton() {
    // Nothing selected (the treasure room is not listed): -1 would mean the main menu.
    if (targetNum == -1) {
        PlayClick();
        return;
    }
    GameManager::Instance()->KeepUndo(UndoKind::FloorChange, targetNum);
    OpenFloorFade(static_cast<int>(targetNum), true);
    isCloseButton = true;
    PlayClick();
    // Cleared only after the undo record and the fade have read it; another press of Enter then
    // just clicks, unless a floor is selected again.
    targetNum = -1;
}

void StairPanel::CloseButton() {
    isCloseButton = true;
    PlayClick();
}

void StairPanel::Update(float dt) {
    if (!CloseButtonDue(dt)) return;
    GameManager::Instance()->UnLoadMap();
    Close();
}

void StairPanel::OnClose() { GameManager::Instance()->CanClick(); }
