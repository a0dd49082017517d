// The pair of operations of every record owner.
#pragma once

class ISaveManager {
public:
    virtual ~ISaveManager() = default;
    virtual void Save() = 0;
    virtual void Load() = 0;
};
