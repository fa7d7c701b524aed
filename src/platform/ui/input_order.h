// The user's input taken in the order given. A key, a shortcut or a mouse
// button that comes while the form's queued work waits (the focus move of
// an Enter typed before it, the store of an item still waiting for the
// disk) is held, and given again in its turn once that work has run: a key
// to the control then focused, a shortcut to its owner, a button to the
// window, where it finds its control. A modal dialog or message box that a
// handler shows while keys are held gets them one by one, as typed into
// it, for as long as it is up. The input a handler lets through while it
// runs is not held.
#pragma once

#include "platform/ui/handler_queue.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <memory>

namespace tnq {

class InputOrder : public QObject {
    Q_OBJECT
public:
    // Sees the window's input before the form's key preview does: it is
    // installed after it (the application asks the filter installed last
    // first).
    InputOrder(QWidget* window, HandlerQueue& queue);
    ~InputOrder() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One input held, and where it was given (a shortcut's owner, the
    // window for a button).
    struct Held {
        std::shared_ptr<QEvent> event;
        QPointer<QObject> at;
    };
    bool OfWindow(QObject* o) const;
    void Hold(QEvent* event, QObject* at);
    void TakeNext();
    // The next held key to the dialog, once what it did has run.
    void FeedLater(QPointer<QWidget> dialog);

    QWidget* window_;
    HandlerQueue& queue_;
    std::deque<Held> held_;
    bool feeding_ = false;
};

} // namespace tnq
