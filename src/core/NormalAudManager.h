// Holder of the common sound clips, configured in the scene, so that any code can play them.
#pragma once
#include "core/SingletonManager.h"
#include "platform/Resources.h"

class NormalAudManager : public SingletonManager<NormalAudManager> {
    TOWER_BEHAVIOUR(NormalAudManager)
public:
    ClipRef mainBgm, sceneBgm, endingBgm, uiClickClip, beHurtClip, bombClip, getAwardClip, transferClip, desDoorClip, normalDieClip;
    void VisitFields(FieldVisitor& v) override;
};
