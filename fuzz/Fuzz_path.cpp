// Fuzzes `tower path`: the bytes of a request read as the command does, and answered when the
// grid is small. A large open grid takes about a second to search, which would starve the
// mutations; the search itself has its own tests and benchmarks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/PathCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PathCommand::Request req;
    std::string error;
    if (!PathCommand::Read(std::string(reinterpret_cast<const char*>(data), size), req, error)) return 0;
    if (req.grid.Size() <= 64 * 64) (void)PathCommand::Answer(req).dump();
    return 0;
}
