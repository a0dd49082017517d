// The behaviour registry.
#include "platform/Registry.h"

// Maps class names to factories that templates use to create behaviours. The table is built on
// first use, because Registrar objects fill it during static initialisation, whose order across
// source files is not fixed.
std::map<std::string, Registry::Factory>& Registry::Table() {
    static std::map<std::string, Factory> table;
    return table;
}

// A repeated name replaces the earlier factory.
void Registry::Register(const std::string& name, Factory f) { Table()[name] = std::move(f); }

std::unique_ptr<Behaviour> Registry::Create(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second();
}

const Registry::Factory* Registry::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

bool Registry::Has(const std::string& name) { return Table().count(name) != 0; }

std::vector<std::string> Registry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Table()) out.push_back(k);
    return out;
}
