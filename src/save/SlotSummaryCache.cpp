// Keeping the slot rows' records between openings.
#include "save/SlotSummaryCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "save/FileHandler.h"
#include "save/SaveManager.h"
#include "save/SlotSummary.h"

namespace {
// The seconds are widened before the multiplication so that it runs in 64 bits: 2 s and 5 ns give
// 2000000005.
int64_t Ns(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }
}  // namespace

// Built on the first call with the default trust age of one second.
SlotSummaryCache& SlotSummaryCache::Shared() {
    static SlotSummaryCache cache;
    return cache;
}

// Carries the entries still in use over into a new map, which replaces the old one at the end.
// Status and content come from the same descriptor, so they belong to one file even if the path is
// replaced in between.
std::vector<MainData> SlotSummaryCache::Read(SaveManager& sm, const std::vector<int32_t>& numbers) {
    std::map<Key, Entry> kept;
    std::vector<MainData> out;
    out.reserve(numbers.size());
    readsLast_ = 0;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Taken once, before any file is opened. With a trust age of 1 s and a clock at 10 s the limit
    // is 9 s: a file changed at 8.5 s is kept, one changed at 9.5 s is not.
    const int64_t youngFrom = Ns(now) - static_cast<int64_t>(trustAge_ * 1e9);
    const std::string root = FileHandler::Combine(sm.path, "");  // with its separator
    for (int32_t n : numbers) {
        const std::string dir = "Data" + std::to_string(n);
        const std::string file = root + dir + "/MainData";
        const int fd = SlotSummary::OpenPlain(file);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            if (fd >= 0) ::close(fd);
            ++readsLast_;
            out.push_back(SlotSummary::Full(sm, dir));
            continue;
        }
        const Key key{st.st_dev, st.st_ino};
        const Stamp stamp{st.st_size, Ns(st.st_mtim), Ns(st.st_ctim)};
        if (auto it = entries_.find(key); S_ISREG(st.st_mode) && it != entries_.end() && it->second.stamp == stamp) {
            ::close(fd);
            out.push_back(it->second.data);
            // The node moves out of the old map, so the record is copied to the result first. A
            // number listed twice finds no entry the second time and is read again.
            kept.insert(entries_.extract(it));
            continue;
        }
        ++readsLast_;
        std::optional<MainData> quick = SlotSummary::QuickFrom(fd);
        ::close(fd);
        if (!quick) {
            out.push_back(SlotSummary::Full(sm, dir));
            continue;
        }
        out.push_back(*quick);
        // Only a file whose last change is older than the moment it was read vouches for it.
        if (S_ISREG(st.st_mode) && stamp.ctimeNs < youngFrom && stamp.mtimeNs < youngFrom)
            kept.insert_or_assign(key, Entry{stamp, std::move(*quick)});
    }
    entries_ = std::move(kept);
    return out;
}
