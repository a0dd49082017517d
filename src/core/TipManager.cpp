// Floating notices.
#include "core/TipManager.h"

#include "core/PoolManager.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"

// Registers the notice service, which shows a message by taking an entry from the pool service and
// writing the text into it.
REGISTER_BEHAVIOUR(TipManager);

void TipManager::VisitFields(FieldVisitor& v) {
    SingletonManager::VisitFields(v);
    v.Field("slot", slot);
    v.Field("parent", parent);
    v.Field("maxNum", maxNum);
}

void TipManager::CreateInfo(const std::string& str) {
    GameObject* stack = parent.get();
    if (!stack || !slot) return;
    // The limit is the fixed six places of the stack, whatever maxNum says.
    if (stack->ChildCount() >= 6) stack->Child(0)->SetActive(false);
    // Hiding child 0 returned it to its pool, so this call can reuse it instead of adding a
    // seventh.
    GameObject* entry = PoolManager::Instance()->GetPool(slot.asset, stack);
    if (!entry) return;
    entry->SetActive(true);
    // A reused entry keeps its old place; moving it last leaves the oldest notice at child 0.
    entry->SetAsLastSibling();
    if (GameObject* num = entry->Find("Num"))
        if (auto* t = num->GetComponent<Text>()) t->text = str;
}
