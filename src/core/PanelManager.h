// Opens panels by class (at most one per class), places their visuals on the three layers and
// closes them by class name.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/BasePanel.h"
#include "core/PanelType.h"
#include "platform/GameObject.h"

class PanelManager {
public:
    // Finds "Root" and its layer children "Panel", "Tip" and "Black".
    static void Init();
    template <class T>
    static void Open(const PanelPar& par = {}) {
        if (!CanOpen(T::kTypeName)) return;
        Opened(T::kTypeName, Root()->AddComponent<T>(), par);
    }
    // Opens by class name through the behaviour registry (scripts and tools).
    static bool OpenByName(const std::string& className, const PanelPar& par = {});
    static void Close(const std::string& myName);

    static BasePanel* Get(const std::string& name);
    template <class T>
    static T* Get() {
        return dynamic_cast<T*>(Get(T::kTypeName));
    }
    static bool IsOpen(const std::string& name) { return Get(name) != nullptr; }
    // Open panel class names, in opening order.
    static std::vector<std::string> OpenNames();
    static GameObject* Root();
    static GameObject* Layer(PanelType t);

private:
    static bool CanOpen(const std::string& name);
    static void Opened(const std::string& name, BasePanel* panel, const PanelPar& par);
};
