// A form's event handlers, run one at a time. Work asked for while a
// handler runs (a focus move, a keystroke sent by the program, the focus
// events those cause, a button's click) waits until the running handler
// has returned and then runs in the order it was asked for. What the user
// gave while such work was waiting is taken after it, one input at a time,
// each once the work it caused has run.
#pragma once

#include <QObject>

#include <deque>
#include <exception>
#include <functional>

namespace tnq {

class HandlerQueue : public QObject {
    Q_OBJECT
public:
    explicit HandlerQueue(QObject* parent = nullptr);

    // Runs a handler now (a key handler, a menu opener). A run-time error
    // escaping it goes to the error reporter.
    void Run(const std::function<void()>& handler);

    // Queues a handler: it runs once no handler of this form is running.
    void Post(std::function<void()> handler);

    // Queues what the user gave (a key, a mouse button): it runs, in the
    // order given, once no handler runs and no work waits.
    void PostInput(std::function<void()> input);

    bool Pending() const { return !jobs_.empty(); }
    // A handler of this form runs (it may have shown a modal dialog).
    bool Running() const { return depth_ > 0; }
    // Input given now waits its turn: work or earlier input waits, and no
    // handler runs (what reaches a handler that lets window events run is
    // that handler's affair).
    bool InputWaits() const { return depth_ == 0 && (!jobs_.empty() || !input_.empty()); }

    // Receives what escapes a handler. Without one the error is written to
    // the log.
    void SetErrorReporter(std::function<void(const std::exception&)> report) {
        report_ = std::move(report);
    }

private:
    void ScheduleDrain();
    void Drain();

    std::deque<std::function<void()>> jobs_;
    std::deque<std::function<void()>> input_;
    std::function<void(const std::exception&)> report_;
    int depth_ = 0;
    bool scheduled_ = false;
    bool draining_ = false;
};

} // namespace tnq
