// The monster manual panel.
#include "combat/EnemyInfoPanel.h"

#include "combat/BaseEnemy.h"
#include "combat/EnemyInfoRows.h"
#include "floors/SceneManager.h"
#include "flow/GameManager.h"
#include "platform/Instantiate.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"

// Builds the enemy list each time the panel is shown: SeekUI refreshes the floor's forecasts,
// finds the widgets and has CreateSlots clone one row per record that EnemyInfoRows selects.
// OnInit and OnClose form a pair that blocks and releases map taps. A press on the close button
// only sets a flag, and Update runs the delay down before the panel closes.
REGISTER_BEHAVIOUR(EnemyInfoPanel);

namespace {
// A path that is missing or has no Text is skipped silently, so a template without that field
// still works.
void Put(GameObject* row, const char* path, const std::string& text) {
    GameObject* o = row->Find(path);
    if (Text* t = o ? o->GetComponent<Text>() : nullptr) t->text = text;
}
}  // namespace

void EnemyInfoPanel::OnInit() {
    path = "UI/Panel/EnemyInfoPanel";
    closeButtonPath = "Close";
    GameManager::Instance()->NoClick();
}

void EnemyInfoPanel::SeekUI() {
    // Must run before CreateSlots, which copies the forecast values stored in the records into the
    // rows.
    if (SceneDataSetting* floor = SceneManager::CurrentData()) floor->UpdateAllEnemyInfo();
    slot = Seek("Main/Info/Viewport/Content/Slot");
    slotParent = Seek("Main/Info/Viewport/Content");
    closeButton = SeekButton("Close");
    if (closeButton) closeButton->AddListener([this] { CloseButton(); });
    Show(slot, false);
    CreateSlots();
}

void EnemyInfoPanel::CreateSlots() {
    if (!slot || !slotParent) return;
    SceneDataSetting* floor = SceneManager::CurrentData();
    // Static, so the reference below stays valid without a floor; the list then has no rows and a
    // height of 20.
    static const std::vector<EnemyData> kNone;
    const std::vector<EnemyData>& records = floor ? floor->data.enemyData : kNone;
    std::vector<size_t> rows = EnemyInfoRows::Select(records);
    // The live enemy behind a record, for the colour of its total.
    auto enemyOf = [&](const EnemyData& e) -> BaseEnemy* {
        GameObject* group = floor ? floor->enemyParent.get() : nullptr;
        // Matches by address, since several enemies can hold equal values. This works only while
        // records refers to the floor's own vector and not to a copy.
        for (size_t k = 0; group && k < group->ChildCount(); ++k)
            if (auto* b = group->Child(k)->GetComponent<BaseEnemy>(); b && &b->Data() == &e) return b;
        return nullptr;
    };
    for (size_t i : rows) {
        const EnemyData& e = records[i];
        GameObject* row = Clone(world(), *slot, slotParent);
        // The template was hidden in SeekUI, so each row is switched on explicitly.
        row->SetActive(true);
        row->localScale = {1, 1, 1};
        if (GameObject* icon = row->Find("Icon"))
            if (auto* img = icon->GetComponent<Image>()) img->SetPicture(e.Icon.asset);
        EnemyInfoRows::Row t = EnemyInfoRows::Texts(e);
        Put(row, "Name/Text", t.name);
        Put(row, "Hp/Text", t.hp);
        Put(row, "Damage/Text", t.attack);
        Put(row, "Armor/Text", t.armor);
        Put(row, "Coin/Text", t.coin);
        Put(row, "DamageNum/Text", t.critical);
        Put(row, "Say/Text/Viewport/Content/Text", t.say);
        Put(row, "AllDamage", t.allDamage);
        // Without a live enemy behind the record, the total keeps its cloned colour.
        if (BaseEnemy* live = enemyOf(e))
            if (GameObject* all = row->Find("AllDamage"))
                if (auto* txt = all->GetComponent<Text>()) txt->color = EnemyInfoRows::DangerColor(live->Danger());
    }
    if (slotParent->rect) slotParent->rect->size.y = EnemyInfoRows::ContentHeight(rows.size());
}

void EnemyInfoPanel::CloseButton() {
    isCloseButton = true;
    PlayClick();
}

void EnemyInfoPanel::Update(float dt) { TickCloseButton(dt); }

void EnemyInfoPanel::OnClose() { GameManager::Instance()->CanClick(); }
