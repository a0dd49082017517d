// The tool bar's buttons.
#include "items/ItemButton.h"

#include <charconv>

#include "combat/EnemyInfoPanel.h"
#include "core/AudManager.h"
#include "core/EventManager.h"
#include "core/NormalAudManager.h"
#include "core/PanelManager.h"
#include "core/PoolManager.h"
#include "core/TipManager.h"
#include "floors/SceneManager.h"
#include "floors/StairPanel.h"
#include "flow/GameManager.h"
#include "flow/HeroLedger.h"
#include "items/BaseCreateGreen.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"

// Drives one tool button: its look, its owned count, and what a tap does. The count lives in the
// label's text: UpdateNum writes it, and Count parses it back whenever the button must know if the
// tool is owned. A tap goes through MsgTo, which announces the selection, then opens a panel or
// toggles the tool's marker set. Buttons under the same parent close each other's sets, and obj
// remembers the set this button has showing.
REGISTER_BEHAVIOUR(ItemButton);

namespace {
// A type with no row in the ledger counts as opening no panel.
HeroLedger::ToolPanel PanelOf(UIItemType type) {
    const HeroLedger::ToolRow* row = HeroLedger::FindTool(type);
    return row ? row->panel : HeroLedger::ToolPanel::None;
}
}  // namespace

void ItemButton::VisitFields(FieldVisitor& v) {
    // The visitor handles a plain integer, so the enum goes through a local and is copied back in
    // case the visitor wrote to it.
    int32_t t = static_cast<int32_t>(type);
    v.Field("type", t);
    type = static_cast<UIItemType>(t);
    v.Field("des", des);
    v.Field("myName", myName);
    v.Field("numText", numText);
    v.Field("isFirst", isFirst);
    v.Field("greenGuide", greenGuide);
    v.Field("objPre", objPre);
}

void ItemButton::TakeRow(const HeroLedger::ToolRow& row) {
    type = row.type;
    myName = row.name;
    des = row.des;
    Resources& res = Resources::Instance();
    // Cleared first, so a row without markers does not keep the template of an earlier row.
    objPre = {};
    if (row.markers) {
        objPre.path = row.markers;
        objPre.Load(res);
    }
    if (GameObject* icon = gameObject()->Find("Icon"))
        if (auto* img = icon->GetComponent<Image>()) img->SetPicture(res.LoadPicture(row.picture));
}

void ItemButton::Start() {
    EventManager::Subscribe<&ItemButton::UpdateNum>(this);
    subscribed_ = true;
    if (GameObject* bg = gameObject()->Find("Bg"))
        if (auto* b = bg->GetComponent<Button>()) b->AddListener([this] { MsgTo(); });
    // Must precede the first selection only in looks; the count itself is read afresh from the
    // label each time.
    ShowOwned();
    if (isFirst) MsgTo();
}

void ItemButton::OnDestroy() {
    // The flag covers a button destroyed before Start ran, which never subscribed.
    if (subscribed_) EventManager::Unsubscribe<&ItemButton::UpdateNum>(this);
    subscribed_ = false;
}

Text* ItemButton::NumText() const {
    GameObject* o = numText.get();
    return o ? o->GetComponent<Text>() : nullptr;
}

// The label "12" gives 12, while "x3", "3 " or a number too large for 32 bits gives 0. Decorating
// the label would therefore make the tool count as not owned.
int32_t ItemButton::Count() const {
    Text* t = NumText();
    if (!t) return 0;
    int32_t n = 0;
    const std::string& s = t->text;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // Only a whole number counts; anything else shows no tool.
    return ec == std::errc() && end == s.data() + s.size() ? n : 0;
}

BaseCreateGreen* ItemButton::MarkersOf(GameObject* set) { return set ? set->GetComponent<BaseCreateGreen>() : nullptr; }

// Selection comes first and happens for every tap: the hero halts, the guide moves here and the
// item info is sent. Sound, panel and markers follow only after the isFirst and ownership checks.
void ItemButton::MsgTo() {
    GameManager* gm = GameManager::Instance();
    if (Player* p = gm->player.get()) p->StopMove(false);
    if (GameObject* g = greenGuide.get()) {
        // Reparented before its position is reset, so the zero offsets are relative to this
        // button.
        g->SetParent(gameObject());
        g->localPosition = {0, 0, 0};
        if (g->rect) g->rect->pos = {0, 0};
        g->SetSiblingIndex(1);
        g->SetActive(true);
    }
    auto info = std::make_unique<GameItemInfo>();
    if (GameObject* icon = gameObject()->Find("Icon"))
        if (auto* img = icon->GetComponent<Image>()) info->icon = img->picture.asset;
    info->des = des;
    info->myName = myName;
    EventManager::AddMsg(std::move(info));
    if (isFirst) {
        // The selection shown when the bar appears acts on nothing and is silent.
        isFirst = false;
        return;
    }
    SceneDataSetting* floor = SceneManager::CurrentData();
    const bool treasureRoom = floor && floor->roomId == 61;
    AudManager::Instance()->PlayAud(NormalAudManager::Instance()->uiClickClip.asset, 1);
    // A tool that acts, tapped while none is owned, says so instead of doing nothing.
    if (Count() < 1 && Acts() && !treasureRoom) {
        // Tapping an empty tool still closes the sets of the other buttons, as the selection has
        // moved here.
        DeleteAllGuide();
        TipManager::Instance()->CreateInfo("还没有<color=yellow> " + myName + " </color>");
        return;
    }
    // The treasure room refuses every tool (CreateObjPre says so): the floor watch stays shut.
    if (!(treasureRoom && PanelOf(type) == HeroLedger::ToolPanel::Stair)) OpenPanel();
    // Leaves this button's own set alone, because CreateObjPre needs it to tell a second tap from
    // a first.
    DeleteAllGuide();
    CreateObjPre();
}

// True for a tool with a panel or a marker template; others just show their description.
bool ItemButton::Acts() const { return PanelOf(type) != HeroLedger::ToolPanel::None || static_cast<bool>(objPre); }

void ItemButton::ShowOwned() {
    const bool owned = Count() >= 1;
    if (GameObject* icon = gameObject()->Find("Icon"))
        if (auto* img = icon->GetComponent<Image>()) img->color = owned ? Color{1, 1, 1, 1} : Color{0.42f, 0.42f, 0.42f, 0.55f};
    if (GameObject* bg = gameObject()->Find("Bg"))
        if (auto* img = bg->GetComponent<Image>()) img->color.a = owned ? 1.0f : 0.6f;
}

// Checks the count itself, since MsgTo lets tools that do not act through with none owned.
void ItemButton::OpenPanel() {
    if (Count() < 1) return;
    switch (PanelOf(type)) {
        case HeroLedger::ToolPanel::EnemyInfo: PanelManager::Open<EnemyInfoPanel>({}); break;
        case HeroLedger::ToolPanel::Stair: PanelManager::Open<StairPanel>({}); break;
        case HeroLedger::ToolPanel::None: break;
    }
}

void ItemButton::DeleteAllGuide() {
    GameObject* bar = gameObject()->parent();
    if (!bar) return;
    for (size_t i = 0; i < bar->ChildCount(); ++i) {
        auto* other = bar->Child(i)->GetComponent<ItemButton>();
        if (!other || other == this || !other->obj) continue;
        // The set is asked to close through its flag, not hidden here; the button then forgets it
        // at once.
        if (BaseCreateGreen* set = MarkersOf(other->obj.get())) set->isClose = true;
        other->obj = nullptr;
    }
}

// Works as a toggle: the first tap takes a marker set from the pool, a second asks it to close and
// clears obj, and a third takes a set again.
void ItemButton::CreateObjPre() {
    SceneDataSetting* floor = SceneManager::CurrentData();
    if (floor && floor->roomId == 61) {
        TipManager::Instance()->CreateInfo("此处<color=red> 无法 </color>进行操作");
        return;
    }
    if (Count() < 1) return;
    // A set that has already hidden itself is no longer switched on.
    if (GameObject* set = obj.get(); set && !set->activeSelf()) obj = nullptr;
    if (!obj && objPre) {
        obj = PoolManager::Instance()->GetPool(objPre.asset);
    } else if (GameObject* set = obj.get()) {
        if (BaseCreateGreen* g = MarkersOf(set)) g->isClose = true;
        obj = nullptr;
    }
}

// The type test guards just the label, so a change to one tool makes every subscribed button
// forget its set. The next tap then opens a set instead of closing the old one.
void ItemButton::UpdateNum(UIItemNumMsg& msg) {
    if (msg.type == type)
        if (Text* t = NumText()) {
            t->text = std::to_string(msg.num);
            // After the text is written, because ShowOwned reads the count from it.
            ShowOwned();
        }
    // Any count change means a tool was used or gained: the shown set runs on by itself.
    obj = nullptr;
}
