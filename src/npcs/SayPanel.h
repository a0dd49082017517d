// The dialogue panel: reveals a request's lines one at a time with the speaker's name, waits for
// a tap (or Space / Enter) between lines, and after the last one runs the request's ending.
#pragma once
#include "core/BasePanel.h"
#include "npcs/SayData.h"
#include "platform/WeakRef.h"

class Animator;
class Text;

class SayPanel : public BasePanel {
    TOWER_BEHAVIOUR(SayPanel)
public:
    SayData data;
    int32_t sayIndex = 0;
    WeakRef<Animator> ani;
    WeakRef<Text> nameText, des;
    bool canClick = false;
    WeakRef<GameObject> clickTip;

    // Opens the panel with `say`; a request without lines opens nothing.
    static void Say(const SayData& say);

    // Template path; blocks map taps.
    void OnInit() override;
    // The base steps first (which start the reveal), only then the request is stored.
    void OnShow(const PanelPar& par) override;
    // Binds the widgets, hides the hint, starts the reveal.
    void SetUI(const PanelPar& par) override;
    // Unblocks map taps.
    void OnClose() override;
    // A press (or Space / Enter) while a line waits continues; a dialogue whose floor is gone closes.
    void Update(float dt) override;
    // A tap or a key continues (input wakes the loop); the reveal runs on the panel's routine.
    double WakeAfter() const override { return kNever; }

    // Shows line `sayIndex`.
    void ParseSay();
    // The ending: shop, battle, princess, companion, in that order; more than one may apply.
    void OverSay();

private:
    Routine StartSay();
    // The floor the dialogue was opened on; when it goes (back to the main menu, another game
    // loaded) the dialogue goes with it, without its ending.
    WeakRef<GameObject> floor_;
    bool hadFloor_ = false;
};
