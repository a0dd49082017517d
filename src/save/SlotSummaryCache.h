// The save-slot rows' records kept between openings of the slot list: a record is read again only
// when its file is not the one read last time.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "save/MainData.h"

class SaveManager;

class SlotSummaryCache {
public:
    // `trustAge`: how many seconds older than the moment it is read a file must be before its
    // status (device, inode, size, change times) vouches for its content the next time. A file
    // changed within the same tick of the file-system clock can keep all of them, so a young
    // file is simply read again next time, as a slot just saved is.
    explicit SlotSummaryCache(double trustAge = 1.0) : trustAge_(trustAge) {}

    // What SlotSummary::Read gives for each slot "Data" + n, in order. Files not seen in this
    // call are forgotten; records the quick reader refuses are never kept (they go to the full
    // reader, and log, every time as before).
    std::vector<MainData> Read(SaveManager& sm, const std::vector<int32_t>& numbers);

    // How many records the last Read took from the disk rather than from what it kept.
    size_t ReadsLast() const { return readsLast_; }
    // The cache every slot list shares.
    static SlotSummaryCache& Shared();

private:
    struct Stamp {
        off_t size = 0;
        int64_t mtimeNs = 0, ctimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        MainData data;
    };
    using Key = std::pair<dev_t, ino_t>;  // a renumbered slot keeps its file, and so its entry

    double trustAge_;
    std::map<Key, Entry> entries_;
    size_t readsLast_ = 0;
};
