// One pool of reusable instances of a template: an instance is back in its pool when its own
// active flag is off.
#pragma once
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"

class Pool {
public:
    std::shared_ptr<Template> obj;
    std::vector<WeakRef<GameObject>> list;  // every instance made, in creation order

    // The first hidden instance, shown again (left where it was), or a new one attached
    // under `parent` (the pool service's object when null) keeping its world position.
    GameObject* GetPool(GameObject* parent = nullptr);
};
