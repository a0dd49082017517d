// Authored fields of a dialogue request.
#include "npcs/SayData.h"

// Joins the prefix and each member's name into the key it is visited under; an empty prefix leaves
// the bare names. The keys are kept in named strings so that their c_str() pointers stay valid
// during the Field calls.
void SayData::VisitFields(FieldVisitor& v, const std::string& prefix) {
    const std::string myNameKey = prefix + "myName", sayListKey = prefix + "sayList", shopNumKey = prefix + "shopNum",
                      enemyKey = prefix + "enemy", npcKey = prefix + "npc", enterTeamKey = prefix + "enterTeam";
    v.Field(myNameKey.c_str(), myName);
    v.Field(sayListKey.c_str(), sayList);
    v.Field(shopNumKey.c_str(), shopNum);
    v.Field(enemyKey.c_str(), enemy);
    v.Field(npcKey.c_str(), npc);
    v.Field(enterTeamKey.c_str(), enterTeam);
}
