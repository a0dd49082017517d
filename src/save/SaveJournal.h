// The journal of one save commit: which files of which directories are being replaced, so a
// commit cut short by a crash can be finished at the next start.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SaveJournal {
public:
    static constexpr const char* kFileName = "SaveJournal";

    struct Entry {
        // "" is the directory the journal lies in (the slot); otherwise a directory directly
        // under the data directory ("Game"). Slots are renumbered, so they are never named.
        std::string dir;
        std::string name;
        // Whether the file existed when the commit began. A file new in this commit gets
        // `fresh` (the record of a never-saved game) as its previous file, so a fall-back to
        // the previous commit sees "not saved yet" rather than this commit's state.
        bool had = true;
        std::string fresh;
    };
    std::vector<Entry> entries;

    std::string ToText() const;
    // Refuses anything but the shape ToText writes, and names that could leave the directory.
    static std::optional<SaveJournal> FromText(std::string_view text, std::string& why);
    // A file name of the data directory's own making: not empty, no separator, no leading dot.
    static bool IsPlainName(std::string_view name);
};
