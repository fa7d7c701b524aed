// The user's input taken one at a time, as the window system gives it. A
// key, a mouse event or a close box given while the program still works on
// what came before (a handler runs, queued work waits, a window it showed is
// not yet active) is held as the window system gave it, and handed to the
// toolkit in its turn: once everything the input before it caused has run.
// The toolkit then takes it as it would have taken it typed at that moment:
// it matches shortcuts and menus, finds the control under the mouse, and
// gives a key to the window that is active then (a dialog or message box a
// key before it opened).
#pragma once

#include "platform/ui/pending_work.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <memory>
#include <vector>

#include <qpa/qwindowsysteminterface_p.h>

namespace tnq {

class InputGate : public QObject, public QWindowSystemEventHandler {
    Q_OBJECT
public:
    using Event = QWindowSystemInterfacePrivate::WindowSystemEvent;

    // Takes the window system's events from now on; one per application,
    // a child of it.
    explicit InputGate(QObject* application);
    ~InputGate() override;

    // The gate of the running application (null when none was made).
    static InputGate* Of();

    // A running handler: input waits until it returns, unless it opened a
    // modal window, which then takes the input.
    class Handling {
    public:
        explicit Handling(InputGate* gate);
        ~Handling();
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;

    private:
        QPointer<InputGate> gate_;
    };

    // Queued work that input waits for (each form's handler queue).
    void Watch(const PendingWork* work);
    void Unwatch(const PendingWork* work);
    // Watched work has run: held input may go on.
    void Poke();

    // Nothing is held and nothing waits: the next input would be taken at
    // once.
    bool Idle() const { return held_.empty() && Open(); }

    bool sendEvent(Event* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Open() const { return !WorkWaits() && !AwaitsActivation(); }
    bool WorkWaits() const;
    bool AwaitsActivation() const;
    void Activated();
    void Deliver(Event* event, bool held);
    void Schedule();
    void Release();
    void GiveUpWaiting();

    std::deque<std::unique_ptr<Event>> held_;
    std::vector<const PendingWork*> work_;
    // The modal window of each running handler when it started.
    std::vector<QPointer<QWindow>> handling_;
    // Windows the program showed that the window system has not yet made
    // active; and whether the active window was hidden with none active
    // since.
    std::vector<QPointer<QWindow>> awaited_;
    bool activeHidden_ = false;
    QTimer patience_;
    bool settling_ = false;
    bool scheduled_ = false;
};

} // namespace tnq
