// Bus messages: the class name is the routing key. The game's own messages are in flow/GameMsgs.h.
#pragma once
#include <string>

class BaseMsg {
public:
    std::string proName;
    virtual ~BaseMsg() = default;
};
