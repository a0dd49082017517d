// Object pools.
#include "core/PoolManager.h"

#include "platform/Instantiate.h"
#include "platform/Registry.h"

REGISTER_BEHAVIOUR(PoolManager);

GameObject* Pool::GetPool(GameObject* parent) {
    // Instances destroyed by other code (with the floor they were put under) leave the list.
    std::erase_if(list, [](const WeakRef<GameObject>& w) { return !w; });
    for (auto& w : list) {
        GameObject* o = w.get();
        // An instance under a floor that goes this frame goes with it: never hand it out.
        if (!o->activeSelf() && !o->IsGoing()) {
            o->SetActive(true);
            return o;
        }
    }
    if (!obj) return nullptr;
    World& world = *World::Current();
    GameObject* home = parent ? parent : PoolManager::Instance()->gameObject();
    GameObject* made = Instantiate(world, obj.get(), nullptr);
    made->SetParent(home, true);
    list.emplace_back(made);
    return made;
}

void PoolManager::AddPool(const std::shared_ptr<Template>& pre) {
    if (!pre) return;
    std::string name = pre->name();
    if (pools.count(name)) return;
    pools[name].obj = pre;
}

GameObject* PoolManager::GetPool(const std::shared_ptr<Template>& pre) { return GetPool(pre, nullptr); }

GameObject* PoolManager::GetPool(const std::shared_ptr<Template>& pre, GameObject* parent) {
    if (!pre) return nullptr;
    AddPool(pre);
    return pools[pre->name()].GetPool(parent);
}
