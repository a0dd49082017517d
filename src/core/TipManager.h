// Floating notices: a stack of at most six one-line messages that hide themselves.
#pragma once
#include <string>

#include "core/SingletonManager.h"
#include "platform/AssetRef.h"
#include "platform/Resources.h"

class TipManager : public SingletonManager<TipManager> {
    TOWER_BEHAVIOUR(TipManager)
public:
    TemplateRef slot;   // one notice entry, with a text child "Num"
    ObjectRef parent;   // the stack
    int32_t maxNum = 6;

    void CreateInfo(const std::string& str);
    void VisitFields(FieldVisitor& v) override;
};
