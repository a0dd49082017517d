// Templates.
#include "platform/Template.h"

// Without a string "name" in the root, the part of path_ after its last slash serves.
std::string Template::name() const {
    if (root_.is_object() && root_.contains("name") && root_["name"].is_string()) return root_["name"].get<std::string>();
    std::string n = path_;
    size_t slash = n.rfind('/');
    return slash == std::string::npos ? n : n.substr(slash + 1);
}
