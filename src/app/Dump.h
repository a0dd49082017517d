// The observable state of a run as one JSON object: what scripted tests and tools read.
#pragma once
#include <nlohmann/json.hpp>

class World;

nlohmann::ordered_json DumpState(World& world);
