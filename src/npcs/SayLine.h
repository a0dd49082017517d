// One line of a dialogue request, split into the selector that picks the speaker and the text.
#pragma once
#include <string>

struct SayLine {
    bool hasSelector = false;  // the line holds a "|"
    std::string selector;      // piece 0
    std::string text;          // piece 1 (the whole line when there is no "|")

    // "1|上面有钥匙" -> selector "1", text "上面有钥匙"; anything after a second "|" is dropped.
    static SayLine Parse(const std::string& line);
    // The name shown for this line: the hero's for "0", the speaker's for "1", else `previous`.
    std::string NameFor(const std::string& heroName, const std::string& myName, const std::string& previous) const;
};
