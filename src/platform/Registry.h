// The behaviour registry: class name -> factory, so that templates can name their components.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

class Registry {
public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;
    static void Register(const std::string& name, Factory f);
    // A new behaviour of that class, or null when the name is unknown.
    static std::unique_ptr<Behaviour> Create(const std::string& name);
    // The factory of that class (kept for the program's life), or null: for making many at once.
    static const Factory* Find(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();

private:
    static std::map<std::string, Factory>& Table();
};

template <class T>
struct Registrar {
    Registrar() { Registry::Register(T::kTypeName, [] { return std::make_unique<T>(); }); }
};

// In the class's .cpp: makes the class available to templates under its own name.
#define REGISTER_BEHAVIOUR(Class) static Registrar<Class> registrar_##Class
