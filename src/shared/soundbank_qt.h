#pragma once
#include "core/modstate.h"

namespace vostrel {

// Loads the eleven recordings from the executable's own resources, 101 to 111
// in order; one that cannot be read stays empty and plays as silence.
void loadSoundBank(SoundBank& bank);

}  // namespace vostrel
