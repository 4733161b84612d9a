#include "platform/programend.h"

#include <cstdio>
#include <unistd.h>

namespace vostrel {

void ImmediateProgramEnd::endNow() {
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace vostrel
