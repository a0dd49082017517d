// `tower path`: one grid, start and goal as JSON on stdin; the path the game would walk (or null)
// and the diagnostic lines of the search as one JSON line on stdout.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "floors/AStarGrid.h"

class PathCommand {
public:
    // The largest side of a request's grid: a corner-to-corner search on an open grid of this
    // size still answers well within a second; far larger ones ran for minutes.
    static constexpr int kMaxSide = 256;

    // 0 on success; 2 with `error` set to one line when `text` (stdin, read whole) is not a
    // valid request.
    static int Run(const std::string& text, std::ostream& out, std::string& error);

    // A request read and checked: the grid with its cells, flight, start and goal.
    struct Request {
        AStarGrid grid;
        bool hasFly = false;
        int32_t fx = 0, fy = 0, tx = 0, ty = 0;
    };
    // False with `error` set to the one line when `text` is not a valid request.
    static bool Read(const std::string& text, Request& request, std::string& error);
    // The search's answer: {"path":[[x,y],...] or null,"log":[...]}.
    static nlohmann::ordered_json Answer(Request& request);
};
