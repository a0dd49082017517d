// What `tower check` found, one line per fault, "FILE: object: field: what is wrong", in the
// order the rules found them.
#pragma once
#include <string>
#include <vector>

class CheckFindings {
public:
    void Fault(const std::string& file, const std::string& object, const std::string& field, const std::string& what) {
        lines_.push_back(file + ": " + object + ": " + field + ": " + what);
    }
    // A line already in that form (the template builder and the plan stamp write their own).
    void Line(std::string line) { lines_.push_back(std::move(line)); }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};
