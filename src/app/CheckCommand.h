// `tower check`: validates every floor and template the game can load and prints one line per
// fault, "FILE: object: field: what is wrong".
#pragma once
#include <ostream>
#include <string>
#include <vector>

class CheckCommand {
public:
    // The faults of the content under the resource roots in use (a --content root first), in a
    // stable order; empty when all is well.
    static std::vector<std::string> Check();
    // Prints the faults; 1 when there is any, 0 otherwise.
    static int Run(std::ostream& out);
};
