// The hero's ledger: keys, coins, attack, armour, tools and first-time tips, kept in the game's
// record and the hero's live stats. Each operation changes the numbers and returns what the game
// must show or send, in order; it touches no service, scene or bus.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "flow/GameMsgs.h"
#include "items/ItemType.h"
#include "items/UIItemType.h"
#include "save/MainData.h"

class HeroLedger {
public:
    // What a tool's button does besides placing its markers.
    enum class ToolPanel { None, EnemyInfo, Stair };
    // One tool kind, the one place that knows what the game does with it: its tool-bar kind (whose
    // name is the button's and the dump's; its pickup and its count in the record come with the
    // kind from the tool kinds' list), its name in the notice and on the button, its one-time tip,
    // the ownership flag a positive count sets, the panel its button opens, and its button:
    // description, picture, the placement markers it switches on and its place in the bar
    // (reading order, four to a row).
    struct ToolRow {
        UIItemType type;
        const char* name;
        bool MainData::*firstFlag = nullptr;
        const char* speaker = nullptr;
        const char* line = nullptr;
        bool MainData::*ownedFlag = nullptr;
        ToolPanel panel = ToolPanel::None;
        const char* des = "";
        const char* picture = "";
        const char* markers = nullptr;
        int place = 0;

        // The pickup that gives the tool and the record member that counts it.
        ItemType Pickup() const;
        int32_t MainData::*Count() const;
    };
    static std::span<const ToolRow> Tools();
    // The row of a tool-bar kind or of the pickup that gives the tool; null for none.
    static const ToolRow* FindTool(UIItemType type);
    static const ToolRow* ToolForPickup(ItemType pickup);

    // The hero's live values (they live on the hero while playing, not in the record).
    struct Stats {
        int32_t* hp = nullptr;
        int32_t* attack = nullptr;
        int32_t* armor = nullptr;
    };

    // What an operation asks the game to do.
    struct Notice {  // a floating notice with this rich text
        std::string text;
        bool operator==(const Notice&) const = default;
    };
    struct Say {  // the dialogue panel with this speaker and these "1|..." lines
        std::string speaker;
        std::vector<std::string> lines;
        bool operator==(const Say&) const = default;
    };
    struct StatusBar {  // queue the status-bar message (StatusMessage)
        bool operator==(const StatusBar&) const = default;
    };
    struct ToolCount {  // queue the tool bar's count of one tool
        UIItemType type = UIItemType::None;
        int32_t num = 0;
        bool operator==(const ToolCount&) const = default;
    };
    struct Forecasts {  // attack or armour changed: every enemy forecast on the floor is stale
        bool operator==(const Forecasts&) const = default;
    };
    using Effect = std::variant<Notice, Say, StatusBar, ToolCount, Forecasts>;
    using Effects = std::vector<Effect>;

    // Without a hero (null stats) attack and armour changes are dropped; the rest still happens.
    HeroLedger(MainData& data, Stats hero) : data_(data), hero_(hero) {}

    // Spends one key of colour "红", "蓝" or "黄"; `spent` is false when there is none (or the
    // colour is unknown), and nothing is announced either way.
    struct Spend {
        bool spent = false;
        Effects effects;
    };
    Spend ReKey(const std::string& color);
    Effects AddKey(const std::string& color, int amount);
    Effects ChangeAttack(int amount);
    Effects ChangeArmor(int amount);
    Effects ChangeCoin(int amount);
    // Any tool of the tool bar (UIItemType::None changes nothing and returns nothing).
    Effects ChangeTool(UIItemType type, int amount);

    // The status bar's message: hit points, attack and armour from the hero, the rest from the record.
    GameBaseInfoMsg StatusMessage() const;

private:
    MainData& data_;
    Stats hero_;
};
