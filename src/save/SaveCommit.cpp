// The files of one save point.
#include "save/SaveCommit.h"

std::string SaveCommit::ClassNames() const {
    std::string out;
    for (const File& f : files_) out += (out.empty() ? "" : "、") + f.className;
    return out;
}
