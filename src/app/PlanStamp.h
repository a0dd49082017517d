// Floor plans and their maps: a map written from a plan records the FNV-1a hash of the plan's
// bytes (map property "planHash"), so a plan edited without writing its map again is found.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class PlanStamp {
public:
    // 64-bit FNV-1a of the bytes, as 16 lower-case hex digits (the floor writer's own).
    static std::string Hash(std::string_view bytes);
    // One fault line per plan (resource "Plans/LvN" -> file) whose map, Lv/LvN.tmj of the same
    // content root, is missing or records another hash.
    static std::vector<std::string> StaleFaults(const std::map<std::string, std::filesystem::path>& plans);
};
