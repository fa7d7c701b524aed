// The user's input taken in the order given. A key or a mouse button that
// comes while the form's queued work waits (the focus move of an Enter
// typed before it, the store of an item still waiting for the disk) is
// held, and given again in its turn once that work has run: a key to the
// control then focused, a button to the window, where it finds its control.
// The keys and buttons a handler lets through while it runs are not held.
#pragma once

#include "platform/ui/handler_queue.h"

#include <QObject>
#include <QWidget>

#include <functional>

namespace tnq {

class InputOrder : public QObject {
    Q_OBJECT
public:
    // Sees the window's input before the form's key preview does: it is
    // installed after it (the application asks the filter installed last
    // first).
    InputOrder(QWidget* window, HandlerQueue& queue);
    ~InputOrder() override;

    // What a key does outside the key events (a shortcut's action): now, or
    // in its turn behind the input and work still waiting.
    void InOrder(const std::function<void()>& act);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    HandlerQueue& queue_;
};

} // namespace tnq
