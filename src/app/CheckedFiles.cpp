// Which files of a content root are templates, floors, walkthrough steps and floor plans.
#include "app/CheckedFiles.h"

#include "platform/Resources.h"

namespace fs = std::filesystem;

CheckedFiles CheckedFiles::Gather() {
    CheckedFiles out;
    for (const fs::path& root : Resources::Instance().Roots()) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            fs::path rel = fs::relative(it->path(), root, ec);
            std::string top = rel.begin()->string(), ext = rel.extension().string();
            std::string resource = (rel.parent_path() / rel.stem()).generic_string();
            if (ext == ".json" && (top == "Templates" || top == "UI" || top == "Scenes"))
                out.templates.emplace(resource, it->path());
            else if (ext == ".tmj" && top == "Lv" && rel.stem().string().rfind("Lv", 0) == 0)
                out.floors.emplace(resource, it->path());
            // The walkthrough's own files; the saved games of it kept for the demo lie below.
            else if (ext == ".json" && top == "Walkthrough" && rel.parent_path() == "Walkthrough")
                out.walkthrough.emplace(resource, it->path());
            // Plans/ itself holds the plans of shipped floors; drafts kept in a folder below it
            // have no map yet, as the floor writer sees them.
            else if (ext == ".txt" && top == "Plans" && rel.parent_path() == "Plans" && rel.stem().string().rfind("Lv", 0) == 0)
                out.plans.emplace(resource, it->path());
        }
    }
    return out;
}
