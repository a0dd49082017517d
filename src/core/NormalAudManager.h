// Holder of the common sound clips, configured in the scene, so that any code can play them.
#pragma once
#include "core/SingletonManager.h"
#include "platform/Resources.h"

class NormalAudManager : public SingletonManager<NormalAudManager> {
    TOWER_BEHAVIOUR(NormalAudManager)
public:
    ClipRef mainBgm, sceneBgm, uiClickClip, beHurtClip, bombClip, getAwardClip, transferClip, desDoorClip, normalDieClip;
    // The middle tower's tune (floors 21 on), the boss floors' tune, the princess's curse, the ending's tune.
    ClipRef sceneBgm2, bossBgm, princessDieClip, endingBgm;
    void VisitFields(FieldVisitor& v) override;
};
