// What a row of the save-slot panel shows of a slot, read without building the whole record:
// with many slots, reading every record in full made the panel slow to open.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "save/MainData.h"

class SaveManager;

class SlotSummary {
public:
    // The slot's record with the members a row shows (the others at their constructor values).
    // Anything out of the ordinary (no file, not a regular file, a fault in the text or in a
    // shown member) is left to the full reader, so such a slot shows and logs what it always
    // did; a slot that gives no record shows a fresh game.
    static MainData Read(SaveManager& sm, const std::string& slotDir);

    // The quick reading alone: the record read from `file`, or nothing where Read would hand the
    // slot to the full reader.
    static std::optional<MainData> Quick(const std::string& file);
    // The same in two steps: the file opened without following a link at its own name (-1 when
    // it cannot be), then the record read from it.
    static int OpenPlain(const std::string& file);
    static std::optional<MainData> QuickFrom(int fd);
    // The full reader's record of the slot (a fresh game when it gives none), logging its faults.
    static MainData Full(SaveManager& sm, const std::string& slotDir);

    // Whether a record member is one a row shows.
    static bool Shown(std::string_view member);
};
