// A dialogue request: a speaker and lines written as "1|text".
#pragma once
#include <string>
#include <vector>

struct SayData {
    std::string myName;
    std::vector<std::string> sayList;
};
