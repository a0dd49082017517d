// Random integers for the few behaviours that scatter things; seeded, so runs can be replayed.
#pragma once
#include <cstdint>
#include <random>

class Random {
public:
    static void Seed(uint32_t seed) { Engine().seed(seed); }
    // An integer in [a, b); a when the range is empty.
    static int Range(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(Engine());
    }

private:
    static std::mt19937& Engine() {
        static std::mt19937 engine(20261223u);
        return engine;
    }
};
