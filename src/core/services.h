#pragma once
// The desktop services the game leans on, each behind a small interface so a
// test can run a whole play without a window manager, a sound card or a clock.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/soundimage.h"

namespace vostrel {

// Plays a RIFF WAVE image from memory in the background, one sound at a time.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Cuts whatever sounds and starts `image` from its beginning; an empty
    // image is skipped. `loop` repeats it until the next play or stop().
    virtual void play(const SoundImage& image, bool loop) = 0;
    virtual void stop() = 0;
};

// Why what was written did not reach the disk.
struct StoreFailure {
    std::string file;    // the file the store keeps its values in
    std::string reason;  // as the system puts it, "Permission denied"
};

// A file the store found it could not read whole, and the copy of its bytes
// that it kept beside it before anything was written over it.
struct KeptCopy {
    std::string file;
    std::string copy;
};

// Whether a value found in a store's file is one its application reads: asked
// of every section, key and value the file holds.
using EntryRule = bool (*)(std::string_view section, std::string_view key, std::string_view value);

// application / section / key -> text value.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> read(std::string_view app, std::string_view section,
                                            std::string_view key) = 0;
    // Reads give back what was written for the rest of the run, whether or
    // not it ever reaches the disk.
    virtual void write(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view value) = 0;
    // Puts what was written on disk before returning; says why when the disk
    // refused it. What was refused is tried again at the next flush.
    virtual std::optional<StoreFailure> flush() = 0;
    // The copies of damaged files kept since the last call; each is handed out once.
    virtual std::vector<KeptCopy> takeKeptCopies() = 0;
};

// Uniform reals in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
    // Mixes the clock into the generator without restarting its sequence.
    virtual void reseed() = 0;
};

// How the animation hands time back to the desktop.
class Pacer {
public:
    // During a fall the event loop (and with it the repaint) runs about this
    // often, whatever the length of a step.
    static constexpr int kFrameMicros = 8000;
    // Whether a step of a fall must reach the screen: `Now` for a fall's first
    // and last step, so that even the shortest fall is seen on its way.
    enum class Frame { WhenDue, Now };

    virtual ~Pacer() = default;
    virtual void yield() = 0;        // let pending events (repaints, clicks) run once
    virtual void pause(int ms) = 0;  // block the thread
    // One step of a falling ball that takes input: makes the step last about
    // `microseconds` and hands control to the event loop when a frame is due.
    virtual void step(int microseconds, Frame frame) = 0;
    // One step of a fall that takes no input: the step lasts about
    // `microseconds` and the event loop does not run, so the caller paints the
    // ball itself, after the step, when this answers true: at `Now` and about
    // once a frame. A paint per step would cost more than a short step lasts.
    virtual bool hold(int microseconds, Frame frame) = 0;
};

enum class MessageIcon { None, Critical, Information };

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Modal, OK only. "\r" and "\r\n" each break the line once.
    virtual void show(std::string_view text, MessageIcon icon, std::string_view title) = 0;
};

struct LinkResult {
    int result = 0;     // 0: the link could not be handed over
    int errorCode = 0;  // the system's last error number then, 0 when there is none
};

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual LinkResult open(std::string_view link) = 0;
};

// Ends the program on the spot, from wherever it is asked.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    [[noreturn]] virtual void endNow() = 0;
};

}  // namespace vostrel
