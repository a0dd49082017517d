// A template: a tree of objects with components, instantiated through the behaviour registry.
// Floors (.tmj Tiled maps) are templates too; they are converted to the same tree when loaded.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

class Template {
public:
    Template(std::string path, std::string file, nlohmann::json root)
        : path_(std::move(path)), file_(std::move(file)), root_(std::move(root)) {}
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }
    const nlohmann::json& root() const { return root_; }
    // Name of the template's root object.
    std::string name() const;

private:
    std::string path_, file_;
    nlohmann::json root_;
};
