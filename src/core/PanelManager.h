// Opens panels by class (at most one per class), places their visuals on the three layers and
// closes them by class. What it needs from the game comes in through Hooks at start-up.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/BasePanel.h"
#include "core/PanelType.h"
#include "platform/GameObject.h"

class PanelManager {
public:
    // What the game tells the panel manager; an unset hook means "always" / "nothing to do".
    struct Hooks {
        std::function<bool()> mayOpen;     // asked before every open (no panel opens during a battle)
        std::function<void()> onAnyClose;  // runs when an open panel closes, before its OnClose
    };

    // Finds "Root" and its layer children "Panel", "Tip" and "Black", and keeps the hooks.
    static void Init(Hooks hooks = {});
    template <class T>
    static void Open(const PanelPar& par = {}) {
        if (!CanOpen(T::kTypeName)) return;
        Opened(T::kTypeName, Root()->AddComponent<T>(), par);
    }
    // Opens by class name through the behaviour registry (scripts and tools).
    static bool OpenByName(const std::string& className, const PanelPar& par = {});
    static void Close(const std::string& myName);
    template <class T>
    static void Close() {
        Close(T::kTypeName);
    }

    // Escape: clicks the close button of the topmost open panel that has one (highest layer,
    // then last in its layer's order), as a pointer click would. False when no panel has one.
    static bool CloseTopmostByButton();

    // The panel drawn on top of all others (highest layer, then last in its layer); null when none is open.
    static BasePanel* Topmost();
    static BasePanel* Get(const std::string& name);
    template <class T>
    static T* Get() {
        return dynamic_cast<T*>(Get(T::kTypeName));
    }
    static bool IsOpen(const std::string& name) { return Get(name) != nullptr; }
    template <class T>
    static bool IsOpen() {
        return Get<T>() != nullptr;
    }
    // Open panel class names, in opening order.
    static std::vector<std::string> OpenNames();
    static GameObject* Root();
    static GameObject* Layer(PanelType t);

private:
    static bool CanOpen(const std::string& name);
    static void Opened(const std::string& name, BasePanel* panel, const PanelPar& par);
};
