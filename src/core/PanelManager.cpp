// The panel manager.
#include "core/PanelManager.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/World.h"

namespace {
// Keeps the open panels in one shared list of weak references, so a panel destroyed elsewhere
// reads as null instead of dangling. Opening passes CanOpen, attaches the behaviour to the root,
// and then Opened records and starts it. Closing runs the hook and OnClose first, and only then
// drops the entry and destroys the objects. Init has to find the root before anything can open.
struct State {
    std::vector<std::pair<std::string, WeakRef<BasePanel>>> panels;  // opening order
    std::map<PanelType, WeakRef<GameObject>> panelPos;
    WeakRef<GameObject> root;
    PanelManager::Hooks hooks;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void PanelManager::Init(Hooks hooks) {
    State& s = S();
    s.hooks = std::move(hooks);
    // Panels from before are only forgotten here: their OnClose does not run and their objects are
    // not destroyed.
    s.panels.clear();
    s.panelPos.clear();
    s.root = World::Current()->FindActive("Root");
    if (!s.root) {
        Log::Write("界面根节点 Root 不存在");
        return;
    }
    s.panelPos[PanelType::Panel] = s.root->Find("Panel");
    s.panelPos[PanelType::Tip] = s.root->Find("Tip");
    s.panelPos[PanelType::Black] = s.root->Find("Black");
}

GameObject* PanelManager::Root() { return S().root.get(); }
GameObject* PanelManager::Layer(PanelType t) { return S().panelPos[t].get(); }

BasePanel* PanelManager::Get(const std::string& name) {
    for (auto& [n, p] : S().panels)
        if (n == name) return p.get();
    return nullptr;
}

std::vector<std::string> PanelManager::OpenNames() {
    std::vector<std::string> out;
    for (auto& [n, p] : S().panels)
        if (p) out.push_back(n);
    return out;
}

bool PanelManager::CanOpen(const std::string& name) {
    if (!Root()) return false;
    if (S().hooks.mayOpen && !S().hooks.mayOpen()) return false;
    // A panel whose behaviour went with its object (the root was rebuilt) no longer counts.
    std::erase_if(S().panels, [](auto& e) { return !e.second; });
    // With the dead entries gone, a match here is a live panel, so a second one of the same class
    // is refused.
    return Get(name) == nullptr;
}

void PanelManager::Opened(const std::string& name, BasePanel* panel, const PanelPar& par) {
    // Recorded before the callbacks, so Get already finds the panel while they run and a nested
    // open of the same class is refused.
    S().panels.emplace_back(name, panel);
    panel->OnInit();
    // The type is read after OnInit, so a value set there still decides the layer.
    panel->Init(Layer(panel->type));
    panel->OnShow(par);
}

bool PanelManager::OpenByName(const std::string& className, const PanelPar& par) {
    if (!Registry::Has(className) || !CanOpen(className)) return false;
    std::unique_ptr<Behaviour> b = Registry::Create(className);
    auto* panel = dynamic_cast<BasePanel*>(b.get());
    // A registered behaviour that is not a panel is freed with b, before anything was attached to
    // the root.
    if (!panel) return false;
    // Ownership moves to the root object here; the raw panel pointer was taken beforehand because
    // b is empty afterwards.
    Root()->AddBehaviour(std::move(b));
    Opened(className, panel, par);
    return true;
}

BasePanel* PanelManager::Topmost() {
    BasePanel* best = nullptr;
    std::pair<int, int> bestRank{-1, -1};
    for (auto& [name, p] : S().panels) {
        BasePanel* panel = p.get();
        if (!panel || !panel->item) continue;
        GameObject* layer = panel->item->parent();
        std::pair<int, int> rank{layer ? layer->SiblingIndex() : -1, panel->item->SiblingIndex()};
        // Pairs compare the layer first and the place within it second, so {1, 0} beats {0, 5}.
        if (rank > bestRank) {
            bestRank = rank;
            best = panel;
        }
    }
    return best;
}

bool PanelManager::CloseTopmostByButton() {
    Button* best = nullptr;
    std::pair<int, int> bestRank{-1, -1};
    for (auto& [name, p] : S().panels) {
        BasePanel* panel = p.get();
        if (!panel || !panel->item) continue;
        Button* b = panel->CloseButtonNow();
        // Panels without a close button are passed over, so the one clicked may lie beneath
        // Topmost().
        if (!b) continue;
        GameObject* layer = panel->item->parent();
        std::pair<int, int> rank{layer ? layer->SiblingIndex() : -1, panel->item->SiblingIndex()};
        if (rank > bestRank) {
            bestRank = rank;
            best = b;
        }
    }
    if (!best) return false;
    best->Click();
    return true;
}

void PanelManager::Close(const std::string& myName) {
    auto& panels = S().panels;
    // An entry whose panel is already gone does not match, so neither the hook nor OnClose runs
    // for it.
    auto it = std::find_if(panels.begin(), panels.end(), [&](auto& e) { return e.first == myName && e.second; });
    if (it == panels.end()) return;
    BasePanel* panel = it->second.get();
    if (S().hooks.onAnyClose) S().hooks.onAnyClose();
    panel->OnClose();
    // OnClose may have opened or closed others; find the entry again.
    it = std::find_if(panels.begin(), panels.end(), [&](auto& e) { return e.second.get() == panel; });
    if (it != panels.end()) panels.erase(it);
    World& w = panel->world();
    // The visual goes first because its reference is read from the panel.
    if (panel->item) w.Destroy(panel->item);
    w.Destroy(panel);
}
