// A two-state switch for music (isBgm) or sound effects: the green button shows while the
// setting is on and switches it off, the red one shows while it is off and switches it on.
#pragma once
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"

class AudButton : public Behaviour {
    TOWER_BEHAVIOUR(AudButton)
public:
    bool isBgm = true;
    ObjectRef buttonGreen, buttonRed;

    void VisitFields(FieldVisitor& v) override;
    void Start() override { Init(); }
    void Init();
    void OpenBgm();
    void CloseBgm();
    void OpenAud();
    void CloseAud();

private:
    void ShowOn(bool on);
};
