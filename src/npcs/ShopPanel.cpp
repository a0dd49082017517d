// The attribute shop panel.
#include "npcs/ShopPanel.h"

#include "core/PanelManager.h"
#include "core/ResManager.h"
#include "core/TipManager.h"
#include "floors/FloorFade.h"
#include "flow/GameManager.h"
#include "platform/Animator.h"
#include "platform/Registry.h"
#include "platform/Saturating.h"
#include "platform/Widgets.h"

// Sells one gain for coins and then closes itself. OnShow fixes the shop number, SeekUI binds the
// widgets and writes the labels, and a choice button leads to Buy, which works out the offer from
// the shop's counter, moves coins and gain, raises the counter and sets isClose. From then on
// Update runs closeTimer down to Close, and the buttons do nothing. OnInit blocks map taps and
// OnClose must release them again.
REGISTER_BEHAVIOUR(ShopPanel);

namespace {
// Fires `trigger` on every animator of a bought row, so its own flash and pop play along with
// the panel's.
void FireAll(GameObject* o, const char* trigger) {
    // Buy passes null when the row's button was not found. Otherwise the walk goes through the
    // whole subtree, inner children included.
    if (!o) return;
    if (Animator* a = o->GetComponent<Animator>()) a->SetTrigger(trigger);
    for (size_t i = 0; i < o->ChildCount(); ++i) FireAll(o->Child(i), trigger);
}
}  // namespace

void ShopPanel::OnInit() {
    path = "UI/Panel/ShopPanel";
    closeButtonPath = "Close";
    GameManager::Instance()->NoClick();
}

void ShopPanel::OnShow(const PanelPar& par) {
    shopNum = ParAt<int>(par, 0, 1);
    BasePanel::OnShow(par);
}

void ShopPanel::SeekUI() {
    closeButton = SeekButton("Close");
    damageButton = SeekButton("Content/Damage");
    armorButton = SeekButton("Content/Armor");
    hpButton = SeekButton("Content/Hp");
    tipText = SeekText("CoinText");
    ani = item ? item->GetComponent<Animator>() : nullptr;
    // A number other than 1 gets shop 2's name and picture, in line with AttributeOffer, which
    // gives it shop 2's gains.
    if (shopNum == 1) SetShop1();
    else SetShop2();
    if (closeButton) closeButton->AddListener([this] { CloseButton(); });
    if (damageButton) damageButton->AddListener([this] { DamageButton(); });
    if (armorButton) armorButton->AddListener([this] { ArmorButton(); });
    if (hpButton) hpButton->AddListener([this] { HpButton(); });
}

void ShopPanel::OnClose() { GameManager::Instance()->CanClick(); }

void ShopPanel::Update(float dt) {
    TickCloseButton(dt);
    if (isClose) {
        // Starts at 0.5, so the panel stays up for half a second in which the animations fired by
        // Buy can show.
        closeTimer -= dt;
        if (closeTimer <= 0) Close();
    }
}

double ShopPanel::WakeAfter() const {
    double t = kNever;
    t = std::min(t, CloseButtonWake());
    // Held at zero, so an overdue timer asks for a step at once and not for a negative wait.
    if (isClose) t = std::min<double>(t, std::max(0.0f, closeTimer));
    return t;
}

// Worked out afresh from the counter at each call. Buy therefore takes its copy before AddNum; a
// call after it would already give the next purchase's price.
ShopPrices::Offer ShopPanel::Offer() const {
    const MainData& d = GameManager::Instance()->data;
    return ShopPrices::AttributeOffer(shopNum, shopNum == 1 ? d.shop1Buy : d.shop2Buy);
}

int32_t ShopPanel::GetCoinNum() const { return Offer().price; }

// Price and step are the same number, since AttributeOffer sets the price to the counter plus 1.
int32_t ShopPanel::GetNum() const { return Offer().price; }

// Saturating, so a counter at the 32-bit maximum stays there and the price cannot turn negative.
void ShopPanel::AddNum() {
    MainData& d = GameManager::Instance()->data;
    if (shopNum == 1) d.shop1Buy = Saturating::Add(d.shop1Buy, 1);
    else if (shopNum == 2) d.shop2Buy = Saturating::Add(d.shop2Buy, 1);
}

void ShopPanel::SetShop1() {
    SetLabels();
    SetKeeper("梦幻商店", "Art/ShopKeeper1");
}

void ShopPanel::SetShop2() {
    SetLabels();
    SetKeeper("奇幻商店", "Art/ShopKeeper2");
}

void ShopPanel::SetKeeper(const char* title, const char* picture) {
    // Optional dressing: a template without these widgets still works.
    if (GameObject* t = item ? item->Find("Title") : nullptr) SetText(t->GetComponent<Text>(), title);
    if (GameObject* k = item ? item->Find("Keeper") : nullptr)
        if (Image* i = k->GetComponent<Image>()) i->SetPicture(ResManager::LoadObj<Picture>(picture));
}

void ShopPanel::SetLabels() {
    ShopPrices::Offer o = Offer();
    ShopPrices::Labels l = ShopPrices::AttributeLabels(o);
    SetText(tipText, l.tip);
    const MainData& d = GameManager::Instance()->data;
    if (GameObject* purse = item ? item->Find("Purse") : nullptr)
        SetText(purse->GetComponent<Text>(), "持有金币<color=yellow> " + std::to_string(d.coin) + " </color>");
    // The same strict comparison as in Buy, so greyed rows and refused purchases agree: at price
    // 7, 7 coins are enough and 6 are not.
    bool poor = d.coin < o.price;
    const std::pair<Button*, const std::string*> rows[] = {{damageButton, &l.damage}, {armorButton, &l.armor}, {hpButton, &l.hp}};
    for (auto [b, text] : rows) {
        if (!b) continue;
        GameObject* row = b->gameObject();
        if (GameObject* t = row->Find("Text")) SetText(t->GetComponent<Text>(), *text);
        // Too few coins: the choice looks spent but still answers with the notice.
        if (GameObject* grey = row->Find("Disabled")) grey->SetActive(poor);
    }
}

void ShopPanel::CloseButton() {
    if (isClose) return;
    // Closing is left to TickCloseButton, which Update runs, so the click can play first.
    isCloseButton = true;
    PlayClick();
}

void ShopPanel::DamageButton() { Buy(Choice::Damage); }
void ShopPanel::ArmorButton() { Buy(Choice::Armor); }
void ShopPanel::HpButton() { Buy(Choice::Hp); }

void ShopPanel::Buy(Choice c) {
    // Without this a second tap during the closing delay would buy again, at the raised price.
    if (isClose) return;
    GameManager* gm = GameManager::Instance();
    ShopPrices::Offer o = Offer();
    if (gm->data.coin < o.price) {
        TipManager::Instance()->CreateInfo("金币<color=red> 不足 </color>");
        return;
    }
    // Comes while coins, attributes and counter still hold their values from before the purchase;
    // further down it would meet a half-finished one.
    gm->KeepUndo(UndoKind::Purchase);
    gm->ChangeCoin(Saturating::Neg(o.price));
    const char* trigger = "Hp";
    GameObject* row = nullptr;
    switch (c) {
        case Choice::Damage:
            gm->ChangeAttack(o.attack);
            trigger = "Damage";
            row = damageButton ? damageButton->gameObject() : nullptr;
            break;
        case Choice::Armor:
            gm->ChangeArmor(o.armor);
            trigger = "Armor";
            row = armorButton ? armorButton->gameObject() : nullptr;
            break;
        case Choice::Hp:
            row = hpButton ? hpButton->gameObject() : nullptr;
            // At price 10 this choice gives no hit points, yet the coins are taken and the counter
            // rises as usual, so the next offer costs 11 and sells hit points again. Choosing
            // attack or armour at price 10 moves the counter past the trip as well.
            if (o.isHiddenRoom) {
                gm->data.has61Item = false;
                OpenFloorFade(61, true);
                isCloseButton = true;
            } else if (Player* p = gm->player.get()) {
                p->ChangeHp(o.hp);
            }
            break;
    }
    AddNum();
    // Only the purse is rewritten. SetLabels would read the raised counter and show the next price
    // on a panel that is about to close.
    if (GameObject* purse = item ? item->Find("Purse") : nullptr)
        SetText(purse->GetComponent<Text>(), "持有金币<color=yellow> " + std::to_string(gm->data.coin) + " </color>");
    if (ani) ani->SetTrigger(trigger);
    FireAll(row, trigger);
    isClose = true;
    PlayClick();
}
