// A door that blocks its cell until opened: coloured doors take one key of their colour, false
// walls open for free. Its proximity check (type Door) calls Math when the hero arrives.
#pragma once
#include <string>

#include "hero/BaseCheck.h"

class KeyDoor : public BaseCheck {
    TOWER_BEHAVIOUR(KeyDoor)
public:
    std::string color = "红";
    bool isNormal = true;
    bool isFalseDoor = false;

    void VisitFields(FieldVisitor& v) override;
    // Tries to open the door: called by its check once the hero stands on his cell next to it.
    void Math();

    // Whether the door opens; `takeKey` spends a key of the colour and is asked only for a
    // normal door.
    template <class TakeKey>
    static bool Opens(bool isNormal, bool isFalseDoor, TakeKey&& takeKey) {
        return (isNormal && takeKey()) || isFalseDoor;
    }
    // "缺少了 " + the colour words + " 钥匙".
    static std::string LackKeyNotice(const std::string& color);
};
