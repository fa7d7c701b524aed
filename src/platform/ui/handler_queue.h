// A form's event handlers, run one at a time. Work asked for while a
// handler runs (a focus move, a keystroke sent by the program, the focus
// events those cause, a button's click) waits until the running handler
// has returned and then runs in the order it was asked for. The user's
// input waits for both (see InputGate).
#pragma once

#include "platform/ui/pending_work.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <exception>
#include <functional>

namespace tnq {

class InputGate;

class HandlerQueue : public QObject, public PendingWork {
    Q_OBJECT
public:
    explicit HandlerQueue(QObject* parent = nullptr);
    ~HandlerQueue() override;

    // Runs a handler now (a key handler, a menu opener). A run-time error
    // escaping it goes to the error reporter.
    void Run(const std::function<void()>& handler);

    // Queues a handler: it runs once no handler of this form is running.
    void Post(std::function<void()> handler);

    bool Pending() const { return !jobs_.empty(); }
    // Queued work that will run as soon as the event loop turns: no
    // handler of this form is running to hold it back.
    bool WorkWaits() const override { return depth_ == 0 && !jobs_.empty(); }

    // Receives what escapes a handler. Without one the error is written to
    // the log.
    void SetErrorReporter(std::function<void(const std::exception&)> report) {
        report_ = std::move(report);
    }

private:
    void ScheduleDrain();
    void Drain();

    std::deque<std::function<void()>> jobs_;
    std::function<void(const std::exception&)> report_;
    QPointer<InputGate> gate_;
    int depth_ = 0;
    bool scheduled_ = false;
    bool draining_ = false;
};

} // namespace tnq
