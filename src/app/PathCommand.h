// `tower path`: one grid, start and goal as JSON on stdin; the path the game would walk (or null)
// and the diagnostic lines of the search as one JSON line on stdout.
#pragma once
#include <iosfwd>
#include <string>

class PathCommand {
public:
    // The largest side of a request's grid: a corner-to-corner search on an open grid of this
    // size still answers well within a second; far larger ones ran for minutes.
    static constexpr int kMaxSide = 256;

    // 0 on success; 2 with `error` set to one line when `text` (stdin, read whole) is not a
    // valid request.
    static int Run(const std::string& text, std::ostream& out, std::string& error);
};
