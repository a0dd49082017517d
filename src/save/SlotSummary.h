// What a row of the save-slot panel shows of a slot, read without building the whole record:
// with many slots, reading every record in full made the panel slow to open.
#pragma once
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

    // Whether a record member is one a row shows.
    static bool Shown(std::string_view member);
};
