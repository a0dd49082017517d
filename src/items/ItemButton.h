// One button of the tool bar: shows how many of its tool the hero owns; a press selects it (the
// shared highlight moves to it, the item box shows its name, picture and description) and, for
// the tools that act, opens their panel or switches their placement markers.
#pragma once
#include <string>

#include "flow/GameMsgs.h"
#include "flow/HeroLedger.h"
#include "items/UIItemType.h"
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"

class BaseCreateGreen;
class Text;

class ItemButton : public Behaviour {
    TOWER_BEHAVIOUR(ItemButton)
public:
    UIItemType type = UIItemType::None;
    std::string des;
    std::string myName;
    ObjectRef numText;  // the count's text; its value also gates the actions
    bool isFirst = false;
    ObjectRef greenGuide;  // the selection highlight, shared by the bar
    TemplateRef objPre;    // the marker set this tool switches on, if any
    WeakRef<GameObject> obj;

    void VisitFields(FieldVisitor& v) override;
    // Makes this button the one of the row's tool: kind, name, description, picture, markers.
    // Runs before the button's first frame, while the bar is being built.
    void TakeRow(const HeroLedger::ToolRow& row);
    // Before the first frame: listens for counts, binds "Bg", selects itself when isFirst.
    void Start() override;
    // Stops listening.
    void OnDestroy() override;

    void MsgTo();
    void OpenPanel();
    void DeleteAllGuide();
    void CreateObjPre();
    void UpdateNum(UIItemNumMsg& msg);

    // Whether a press does something with the tool (opens its panel or its placement markers).
    bool Acts() const;
    // Greys the icon out while none is owned.
    void ShowOwned();
    // The integer the count shows (0 when it shows none).
    int32_t Count() const;
    Text* NumText() const;

private:
    static BaseCreateGreen* MarkersOf(GameObject* set);
    bool subscribed_ = false;
};
