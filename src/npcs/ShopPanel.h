// The attribute shop: one purchase of attack, armour or hit points per opening (the tenth
// purchase at a shop may instead be the trip to the hidden room), priced by the shop's counter.
#pragma once
#include <algorithm>

#include "core/BasePanel.h"
#include "npcs/ShopPrices.h"

class Animator;

class ShopPanel : public BasePanel {
    TOWER_BEHAVIOUR(ShopPanel)
public:
    int32_t shopNum = 1;
    Button* closeButton = nullptr;
    Button* damageButton = nullptr;
    Button* armorButton = nullptr;
    Button* hpButton = nullptr;
    Text* tipText = nullptr;
    Animator* ani = nullptr;
    float closeTimer = 0.5f;
    bool isClose = false;

    // Template path, close button, map taps blocked.
    void OnInit() override;
    // The shop number first, then the base steps, so the labels are those of the right shop.
    void OnShow(const PanelPar& par) override;
    // Binds the widgets and buttons and writes the labels of this opening.
    void SeekUI() override;
    // Releases map taps.
    void OnClose() override;
    // The close button's delay, then the delay after a purchase.
    void Update(float dt) override;
    // The nearer of the running delays; kNever while the panel waits for a choice.
    double WakeAfter() const override;

    // Price of the current shop (1 for a number other than 1 or 2).
    int32_t GetCoinNum() const;
    // One more purchase at the current shop (nothing for another number).
    void AddNum();
    // The purchase step of the current shop (its counter + 1).
    int32_t GetNum() const;

    void SetShop1();
    void SetShop2();
    void CloseButton();
    void DamageButton();
    void ArmorButton();
    void HpButton();

private:
    enum class Choice { Damage, Armor, Hp };
    void Buy(Choice c);
    ShopPrices::Offer Offer() const;
    // Writes the labels and greys the choices when the coins fall short.
    void SetLabels();
    // The shop's name and keeper picture in the panel's optional "Title" and "Keeper".
    void SetKeeper(const char* title, const char* picture);
};
