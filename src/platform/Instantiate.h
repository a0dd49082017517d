// Building object trees from templates.
//
// Template format (JSON): an object node is
//   {"name": "...", "active": true, "pos": [x,y,z], "scale": [x,y,z], "rotation": deg, "alpha": 1,
//    "rect": {"anchor": [x,y] | "anchorMin": [x,y], "anchorMax": [x,y], "pivot": [x,y], "pos": [x,y], "size": [w,h]},
//    "components": [{"type": "Image", <fields of the class>, "fields": {<fields named "type" or "fields">}}, ...],
//    "children": [<node>, ...]}
// or a nested template {"template": "UI/Tip/Slot", <"name", "active", "pos", "rect" overrides>}.
// Object references in fields are slash paths from the template root ("" none, "." the root).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Resources.h"

class World;

struct BuildResult {
    std::unique_ptr<GameObject> tree;
    std::vector<std::string> problems;  // "file: where: what", empty when the template is sound
};

// Builds the tree detached (no creation steps yet), with fields read and references resolved.
BuildResult BuildTemplate(World& world, const Template& t);

// Builds, attaches under `parent` (a root when null) and runs the creation steps. Problems are
// logged; the object is built as far as the template allows. Returns null only for a null template.
GameObject* Instantiate(World& world, const Template* t, GameObject* parent);

// Checks a template without a running game: every node, component type and field value.
std::vector<std::string> CheckTemplate(const Template& t);

// A copy of a live object and its subtree (behaviours with their authored fields), attached
// as the last child of `parent` and created. References to objects inside the copied subtree
// point at the copies; other references stay. Handlers bound by code are not copied.
GameObject* Clone(World& world, const GameObject& original, GameObject* parent);
// `count` copies at once: the original's field values are read once for all of them (a list
// of many rows made from one template row).
std::vector<GameObject*> CloneMany(World& world, const GameObject& original, GameObject* parent, size_t count);
