// 32-bit arithmetic held at the ends of the range: the hero's counts, hit points and prices come
// from save files and content, so a gain at the limit stops there instead of wrapping round.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace Saturating {

inline int32_t Clamp(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
inline int32_t Add(int32_t a, int32_t b) { return Clamp(int64_t{a} + b); }
inline int32_t Mul(int32_t a, int32_t b) { return Clamp(int64_t{a} * b); }
inline int32_t Neg(int32_t a) { return Clamp(-int64_t{a}); }

// Adds `amount` to `count` and returns what the count really changed by.
inline int32_t AddTo(int32_t& count, int32_t amount) {
    int32_t before = count;
    count = Add(count, amount);
    return Clamp(int64_t{count} - before);
}

}  // namespace Saturating
