// Dialogue line format.
#include "npcs/SayLine.h"

// Splits a dialogue line at its first "|" and later maps the selector to a speaker name. For
// "0|a|b" the bars are at 1 and 3, so the text is the 3 - 1 - 1 = 1 character "a". Lines with no
// selector, or an unknown one, keep the previous name.
SayLine SayLine::Parse(const std::string& line) {
    SayLine out;
    size_t bar = line.find('|');
    if (bar == std::string::npos) {
        out.text = line;
        return out;
    }
    out.hasSelector = true;
    out.selector = line.substr(0, bar);
    size_t next = line.find('|', bar + 1);
    out.text = line.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
    return out;
}

std::string SayLine::NameFor(const std::string& heroName, const std::string& myName, const std::string& previous) const {
    if (!hasSelector) return previous;
    if (selector == "0") return heroName;
    if (selector == "1") return myName;
    return previous;
}
