// `tower path`: one grid, start and goal as JSON on stdin; the path the game would walk (or null)
// and the diagnostic lines of the search as one JSON line on stdout.
#pragma once
#include <iosfwd>
#include <string>

class PathCommand {
public:
    static constexpr size_t kMaxInputBytes = 16u << 20;
    static constexpr int kMaxDepth = 256;
    static constexpr int kMaxSide = 1024;

    // 0 on success; 2 with `error` set to one line when the input is not a valid request.
    static int Run(std::istream& in, std::ostream& out, std::string& error);
};
