#pragma once
// The desktop's requests to end the program: SIGTERM (a logout, a shutdown,
// `kill`), SIGINT (Ctrl+C in the terminal that started the game) and SIGHUP
// (that terminal closed). A signal handler may do almost nothing, so each
// signal is only noted and handed to the event loop; `onSignal` runs there,
// on the UI thread. A handler that yields to the event loop in the middle of a
// play meets it at its next yield, as it would a click on Exit.
#include <QObject>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace vostrel {

class EndSignals final : public QObject {
public:
    explicit EndSignals(std::function<void(int signal)> onSignal);
    // The default actions come back.
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

private:
    void deliver();
    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vostrel
