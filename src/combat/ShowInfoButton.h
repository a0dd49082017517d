// The pair of HUD buttons that switch the enemy overlays of the floor on and off. The choice is
// kept in the game record and re-applied on every floor entered.
#pragma once
#include "flow/GameMsgs.h"
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"

class ShowInfoButton : public Behaviour {
    TOWER_BEHAVIOUR(ShowInfoButton)
public:
    ObjectRef closeButton;  // shown while the overlays are off; a press switches them on
    ObjectRef openButton;   // shown while the overlays are on; a press switches them off

    void VisitFields(FieldVisitor& v) override;
    // Binds the two buttons.
    void Awake() override;
    // Shown: listens for floors being set up.
    void OnEnable() override;
    // Hidden: stops listening.
    void OnDisable() override;
    // Before the first frame: the buttons and overlays follow the stored switch, in case the
    // floor was set up before the HUD existed (entering a saved game).
    void Start() override;

    void EventOpen(ShowInfoOpenMsg& msg);
    // Overlays on and the buttons swapped, silently and without touching the switch.
    void OnlyOpen();
    // Switches the overlays on (the press of closeButton).
    void Close();
    // Switches the overlays off (the press of openButton).
    void Open();

private:
    void ShowButtons(bool overlaysOn);
    bool subscribed_ = false;
};
