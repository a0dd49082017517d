// The pool service: one pool per template name.
#pragma once
#include <map>
#include <string>

#include "core/Pool.h"
#include "core/SingletonManager.h"

// Hands out instances from one pool per template name, made on first request. Templates that share
// a name share the pool of the first one added.
class PoolManager : public SingletonManager<PoolManager> {
    TOWER_BEHAVIOUR(PoolManager)
public:
    std::map<std::string, Pool> pools;

    void AddPool(const std::shared_ptr<Template>& pre);
    GameObject* GetPool(const std::shared_ptr<Template>& pre);
    GameObject* GetPool(const std::shared_ptr<Template>& pre, GameObject* parent);
};
