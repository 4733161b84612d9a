/*
 * Adds in 64 bits and writes back only a sum that fits 32 bits, returning whether it did.
 */
#include "core/modstate.h"

#include <limits>

namespace vostrel {

bool addChecked(std::int32_t& target, std::int64_t amount) {
    const std::int64_t sum = std::int64_t{target} + amount;
    if (sum < std::numeric_limits<std::int32_t>::min() ||
        sum > std::numeric_limits<std::int32_t>::max())
        return false;
    target = static_cast<std::int32_t>(sum);
    return true;
}

}  // namespace vostrel
