// Panel base: building the visual and finding its widgets.
#include "core/BasePanel.h"

#include "core/AudManager.h"
#include "core/NormalAudManager.h"
#include "core/PanelManager.h"
#include "core/ResManager.h"
#include "platform/Instantiate.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"

// Gives panels their visual instance, access to its widgets and a delayed close. Init must have
// filled item before the Seek helpers can find anything; if the template is missing, item stays
// null and they return null. For the delayed close, a handler sets isCloseButton, and
// TickCloseButton, called each frame, ends in Close.
void BasePanel::Init(GameObject* layerParent) {
    std::shared_ptr<Template> t = ResManager::LoadObj<Template>(path);
    if (!t) {
        Log::Write("界面模板不存在：" + path);
        return;
    }
    item = Instantiate(world(), t.get(), layerParent);
}

// The manager finds the panel by its type name, so that name is the key.
void BasePanel::Close() { PanelManager::Close(TypeName()); }

Button* BasePanel::CloseButtonNow() const {
    if (closeButtonPath.empty() || !item) return nullptr;
    GameObject* o = item->Find(closeButtonPath);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    // A disabled or hidden button counts as absent, so it cannot be triggered by way of this
    // method.
    return b && b->interactable && b->IsActiveAndEnabled() ? b : nullptr;
}

GameObject* BasePanel::Seek(const std::string& childPath) const {
    GameObject* o = item ? item->Find(childPath) : nullptr;
    if (!o) Log::Write(std::string(TypeName()) + " 缺少控件：" + childPath);
    return o;
}

// Only a missing object is logged; an object without a Button gives null silently.
Button* BasePanel::SeekButton(const std::string& p) const {
    GameObject* o = Seek(p);
    return o ? o->GetComponent<Button>() : nullptr;
}
Text* BasePanel::SeekText(const std::string& p) const {
    GameObject* o = Seek(p);
    return o ? o->GetComponent<Text>() : nullptr;
}
Image* BasePanel::SeekImage(const std::string& p) const {
    GameObject* o = Seek(p);
    return o ? o->GetComponent<Image>() : nullptr;
}

void BasePanel::Bind(const std::string& childPath, std::function<void()> handler) const {
    // With no button found the handler is dropped, so the panel still opens.
    if (Button* b = SeekButton(childPath)) b->AddListener(std::move(handler));
}

void BasePanel::PlayClick() { AudManager::Instance()->PlayAud(NormalAudManager::Instance()->uiClickClip.asset, 1); }

bool BasePanel::CloseButtonDue(float dt) {
    if (!isCloseButton) return false;
    // From 0.1 with frames of 0.04 the timer reads 0.06, 0.02, -0.02, so the third call returns
    // true.
    closeButtonTimer -= dt;
    if (closeButtonTimer > 0) return false;
    isCloseButton = false;
    return true;
}

void BasePanel::TickCloseButton(float dt) {
    if (CloseButtonDue(dt)) Close();
}

void BasePanel::SetText(Text* t, const std::string& s) {
    if (t) t->text = s;
}
