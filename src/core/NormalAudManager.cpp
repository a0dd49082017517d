// The common sound clips.
#include "core/NormalAudManager.h"

#include "platform/Registry.h"

// Registers the clip holder as a behaviour and shows its clip references to a field visitor by
// name.
REGISTER_BEHAVIOUR(NormalAudManager);

void NormalAudManager::VisitFields(FieldVisitor& v) {
    // The base call keeps isDes among the visited fields; this override would otherwise hide it.
    SingletonManager::VisitFields(v);
    v.Field("mainBgm", mainBgm);
    v.Field("sceneBgm", sceneBgm);
    v.Field("endingBgm", endingBgm);
    v.Field("uiClickClip", uiClickClip);
    v.Field("beHurtClip", beHurtClip);
    v.Field("bombClip", bombClip);
    v.Field("getAwardClip", getAwardClip);
    v.Field("transferClip", transferClip);
    v.Field("desDoorClip", desDoorClip);
    v.Field("normalDieClip", normalDieClip);
}
