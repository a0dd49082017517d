// The hero's behaviour.
#include "hero/Player.h"

#include "platform/Registry.h"

REGISTER_BEHAVIOUR(Player);

void Player::VisitFields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("hp", hp);
    v.Field("attack", attack);
    v.Field("armor", armor);
    v.Field("runTip", runTip);
    v.Field("drogenFollow", drogenFollow);
}
