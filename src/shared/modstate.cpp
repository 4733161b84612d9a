/*
 * Maps the sound ids 101 to 111 onto the bank's eleven images, with an empty image for any other
 * id, and adds to 32-bit counters only when the sum still fits.
 */
#include "shared/modstate.h"

#include <limits>

namespace vostrel {

namespace {
// Serves both byId overloads; default reaches only 111, since both check the range first.
template <class Bank>
auto& pick(Bank& b, int id) {
    switch (id) {
    case 101: return b.sndRes101;
    case 102: return b.sndRes102;
    case 103: return b.sndRes103;
    case 104: return b.sndRes104;
    case 105: return b.sndRes105;
    case 106: return b.sndRes106;
    case 107: return b.sndRes107;
    case 108: return b.sndRes108;
    case 109: return b.sndRes109;
    case 110: return b.sndRes110;
    default: return b.sndRes111;
    }
}
}  // namespace

const SoundImage& SoundBank::byId(int id) const {
    static const SoundImage none;
    if (id < firstId || id > lastId) return none;
    return pick(*this, id);
}

SoundImage& SoundBank::byId(int id) {
    static SoundImage none;
    // Cleared on every miss, so nothing written into the shared fallback carries over.
    if (id < firstId || id > lastId) {
        none.clear();
        return none;
    }
    return pick(*this, id);
}

bool addChecked(std::int32_t& target, std::int64_t amount) {
    // Summed in 64 bits so it cannot wrap: 2147483647 plus 1 gives 2147483648, over the maximum,
    // so false and target unchanged.
    const std::int64_t sum = std::int64_t{target} + amount;
    if (sum < std::numeric_limits<std::int32_t>::min() ||
        sum > std::numeric_limits<std::int32_t>::max())
        return false;
    target = static_cast<std::int32_t>(sum);
    return true;
}

}  // namespace vostrel
