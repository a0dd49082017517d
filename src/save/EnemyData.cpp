// The enemy record's field list, which is also its member order in a room file.
#include "save/EnemyData.h"

void EnemyData::VisitFields(FieldVisitor& v) {
    v.Field("myName", myName);
    v.Field("Icon", Icon);
    v.Field("currHp", currHp);
    v.Field("maxHp", maxHp);
    v.Field("attack", attack);
    v.Field("armor", armor);
    v.Field("dropCoin", dropCoin);
    v.Field("attackPlayerNum", attackPlayerNum);
    v.Field("attackPlayerBombOriNum", attackPlayerBombOriNum);
    v.Field("dieNum", dieNum);
    v.Field("isDie", isDie);
    v.Field("damageNum", damageNum);
    v.Field("towDamageNum", towDamageNum);
    v.Field("towDamage", towDamage);
    v.Field("des", des);
    v.Field("attackMyNum", attackMyNum);
}
