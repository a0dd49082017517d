// Monster kinds are the templates with an enemy component; each is built on its own to look at
// its parts.
#include "app/MonsterKindCheck.h"

#include <memory>

#include "combat/BaseEnemy.h"
#include "hero/CheckEnemy.h"
#include "platform/Instantiate.h"
#include "platform/Registry.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

using nlohmann::json;

namespace {

// Decides from a template's JSON whether it is a monster, builds it in a world of its own and
// inspects the parts. The class test creates a throwaway component and looks at its real type, so
// classes derived from BaseEnemy count and a null result does not. Template ends by calling
// Values, which holds the rules on numbers alone. FloorObjectCheck calls Values as well, for
// objects placed on a floor.
bool IsEnemyClass(const std::string& type) {
    std::unique_ptr<Behaviour> b = Registry::Create(type);
    return dynamic_cast<BaseEnemy*>(b.get()) != nullptr;
}

}  // namespace

void MonsterKindCheck::Template(const CheckedTemplate& t, CheckFindings& out) {
    bool monster = false;
    // A missing "components" reads as an empty list, and malformed entries are passed over instead
    // of throwing.
    for (const json& c : t.json.value("components", json::array()))
        if (c.is_object() && c.contains("type") && c["type"].is_string() && IsEnemyClass(c["type"].get<std::string>())) {
            monster = true;
            break;
        }
    if (!monster) return;
    const std::string& file = t.file;
    // Declared before the build result so that it is destroyed after it: the tree goes first, then
    // its world.
    World scratch;
    // The leading :: is needed because plain Template names this method here.
    BuildResult built = BuildTemplate(scratch, ::Template(t.resource, file, t.json));
    GameObject* root = built.tree.get();
    if (!root || !root->GetComponent<BaseEnemy>()) return;  // the build reports why
    const std::string object = root->name;
    auto* enemy = root->GetComponent<BaseEnemy>();
    GameObject* ani = root->Find("Ani");
    auto* sprite = ani ? ani->GetComponent<SpriteRenderer>() : nullptr;
    // Each test guards the next one's dereference, so "Ani" gives one fault at most. The count
    // must be exactly 2: one frame and three frames both fail.
    if (!sprite)
        out.Fault(file, object, "Ani", "no \"Ani\" child with a SpriteRenderer");
    else if (!sprite->picture)
        out.Fault(file, object, "Ani", "the sprite has no picture");
    else if (sprite->picture.get()->FrameCount() != 2)
        out.Fault(file, object, "Ani",
                  sprite->picture.path + " has " + std::to_string(sprite->picture.get()->FrameCount()) + " frame(s); a monster idles on 2");
    GameObject* pos = root->Find("Pos");
    if (!pos || pos->ChildCount() == 0) out.Fault(file, object, "Pos", "no \"Pos\" markers");
    GameObject* check = root->Find("Check");
    auto* ce = check ? check->GetComponent<CheckEnemy>() : nullptr;
    // The last test of this chain compares identity, not names: the enemy's `check` must be this
    // very child, so another object called "Check" does not pass.
    if (!ce)
        out.Fault(file, object, "Check", "no \"Check\" child with a CheckEnemy");
    else if (ce->type != CheckType::Enemy)
        out.Fault(file, object, "Check", "the CheckEnemy's checkType is not \"Enemy\"");
    else if (enemy->check.get() != check)
        out.Fault(file, object, "check", "does not name the \"Check\" child");
    GameObject* info = root->Find("Info");
    if (!info)
        out.Fault(file, object, "Info", "no \"Info\" overlay child");
    else if (enemy->info.get() != info)
        out.Fault(file, object, "info", "does not name the \"Info\" child");
    if (!enemy->data.Icon) out.Fault(file, object, "data.Icon", "\"" + enemy->data.Icon.path + "\" is not a picture");
    Values(file, object, root, out);
}

// Objects without an enemy component return at once, so callers may pass any object.
void MonsterKindCheck::Values(const std::string& file, const std::string& object, GameObject* o, CheckFindings& out) {
    auto* e = o->GetComponent<BaseEnemy>();
    if (!e) return;
    const EnemyData& d = e->data;
    // Independent of the next test: maxHp 0 with currHp 5 gives two faults, 0 with 0 only this
    // one.
    if (d.maxHp <= 0) out.Fault(file, object, "data.maxHp", "is " + std::to_string(d.maxHp) + ", a monster needs hit points");
    if (d.currHp != d.maxHp)
        out.Fault(file, object, "data.currHp",
                  "is " + std::to_string(d.currHp) + " but data.maxHp is " + std::to_string(d.maxHp) + " (a monster starts unhurt)");
    GameObject* pos = o->Find("Pos");
    // A missing "Pos" counts as the wrong number, so a boss flier's template without markers is
    // faulted here as well as under "Pos".
    if (e->isBossFly && (!pos || pos->ChildCount() != 3))
        out.Fault(file, object, "isBossFly", "a boss flier stands on three cells: \"Pos\" needs 3 markers");
}
