/*
 * Ends the process with _exit after flushing stdio, and keeps the newest AtProcessExit's callback
 * armed for a single atexit handler to run once.
 */
#include "platform/programend.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace vostrel {

void ImmediateProgramEnd::endNow() {
    std::fflush(nullptr);
    _exit(0);
}

namespace {
const std::function<void()>* armed = nullptr;

extern "C" void runLastWords() {
    if (const auto* lastWords = std::exchange(armed, nullptr)) (*lastWords)();
}
}  // namespace

AtProcessExit::AtProcessExit(std::function<void()> lastWords) : lastWords_(std::move(lastWords)) {
    static const bool registered = std::atexit(runLastWords) == 0;
    if (registered) armed = &lastWords_;
}

AtProcessExit::~AtProcessExit() {
    // Only the armed object disarms, so an older one's end leaves a newer one armed.
    if (armed == &lastWords_) armed = nullptr;
}

}  // namespace vostrel
