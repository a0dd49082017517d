// A dialogue request: a speaker, lines written as "selector|text", and what the dialogue does
// once its last line is dismissed (a shop, a battle, the princess or the companion ending).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/AssetRef.h"
#include "platform/FieldVisitor.h"

struct SayData {
    std::string myName;
    std::vector<std::string> sayList;
    int32_t shopNum = 1;
    ObjectRef enemy;  // a battle with this enemy's object follows the dialogue
    ObjectRef npc;    // the NPC the princess and companion endings take off the floor
    bool enterTeam = false;
    // The demon king's last words: their end ends the climb. Set by the game, never authored.
    bool isEnding = false;

    SayData() = default;
    SayData(std::string name, std::vector<std::string> lines) : myName(std::move(name)), sayList(std::move(lines)) {}

    // The fields as authored data under `prefix` ("sayData." on an NPC: "sayData.myName", ...),
    // so a floor object's flat property list can carry the request of its owner.
    void VisitFields(FieldVisitor& v, const std::string& prefix = "");
};
