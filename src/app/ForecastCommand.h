// `tower forecast`: one hero and one enemy as JSON on stdin; the fight's forecast as one JSON
// line on stdout, exactly as the enemy overlay and the battle would compute it.
#pragma once
#include <iosfwd>
#include <string>

class ForecastCommand {
public:
    // 0 with the answer written to `out`; 2 with `error` set to one line when `text` is not a
    // valid request.
    static int Run(const std::string& text, std::ostream& out, std::string& error);
};
