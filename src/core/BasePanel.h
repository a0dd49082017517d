// The base of every screen: a behaviour on "Root" plus a visual instance made from its template.
#pragma once
#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/PanelType.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

// Open parameters: an ordered list of loosely typed values; each panel says what it expects.
using PanelPar = std::vector<std::any>;

template <class T>
T ParAt(const PanelPar& par, size_t i, T fallback) {
    if (i >= par.size()) return fallback;
    if (const T* v = std::any_cast<T>(&par[i])) return *v;
    return fallback;
}

class Button;
class Text;
class Image;

class BasePanel : public Behaviour {
public:
    GameObject* item = nullptr;  // the visual instance, under its layer parent
    std::string path;            // template path, set in OnInit
    PanelType type = PanelType::Panel;
    // Child path of the panel's close button under `item` (set in OnInit; empty: none). Escape
    // clicks it while this is the topmost panel that has one.
    std::string closeButtonPath;

    // Set path (and type), subscribe, block map taps.
    virtual void OnInit() {}
    // SeekUI, then SetUI.
    virtual void OnShow(const PanelPar& par) {
        SeekUI();
        SetUI(par);
    }
    // Unsubscribe, unblock map taps.
    virtual void OnClose() {}
    // Find widgets in `item` and bind buttons.
    virtual void SeekUI() {}
    // Read the parameters.
    virtual void SetUI(const PanelPar& par) { (void)par; }

    // Creates `item` from the template at `path` under `layerParent` (keeping its own placement).
    void Init(GameObject* layerParent);
    // Closes this panel through the panel manager.
    void Close();
    // The close button when it exists and can be clicked now; null otherwise.
    Button* CloseButtonNow() const;

protected:
    // Widgets of `item` by child path; null (and one log line) when the template lacks them.
    GameObject* Seek(const std::string& childPath) const;
    Button* SeekButton(const std::string& childPath) const;
    Text* SeekText(const std::string& childPath) const;
    Image* SeekImage(const std::string& childPath) const;
    // Binds a click handler to the button at `childPath`.
    void Bind(const std::string& childPath, std::function<void()> handler) const;
    // The common button click sound.
    static void PlayClick();
    // The delayed close of a close button, so its click sound and press show before the panel
    // goes: a handler sets `isCloseButton`, then the timer runs down by the frame time.
    bool isCloseButton = false;
    float closeButtonTimer = 0.1f;
    // Runs the timer down; true once, on the frame it reaches 0 (the flag is cleared then).
    bool CloseButtonDue(float dt);
    // The same, closing the panel when it is due.
    void TickCloseButton(float dt);
    // When the delayed close wants a frame: the time left while it runs, else never.
    double CloseButtonWake() const { return isCloseButton ? std::max(0.0f, closeButtonTimer) : kNever; }
    static void SetText(Text* t, const std::string& s);
    static void Show(GameObject* o, bool on) {
        if (o) o->SetActive(on);
    }
};
