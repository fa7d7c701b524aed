// Keys and mouse buttons held while queued work waits, given again in turn.
#include "platform/ui/input_order.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

#include <memory>

namespace tnq {

namespace {

bool IsKey(QEvent::Type t) {
    return t == QEvent::KeyPress || t == QEvent::KeyRelease;
}

bool IsButton(QEvent::Type t) {
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
           t == QEvent::MouseButtonDblClick;
}

} // namespace

InputOrder::InputOrder(QWidget* window, HandlerQueue& queue)
    : QObject(window), window_(window), queue_(queue) {
    qApp->installEventFilter(this);
}

InputOrder::~InputOrder() {
    if (qApp) qApp->removeEventFilter(this);
}

void InputOrder::InOrder(const std::function<void()>& act) {
    if (queue_.InputWaits())
        queue_.PostInput(act);
    else
        act();
}

bool InputOrder::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (IsKey(type) && watched->isWidgetType()) {
        // A key is held where it starts: at the focused control, or at the
        // window when none has the focus.
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() != window_ || !queue_.InputWaits()) return false;
        QWidget* focus = window_->focusWidget();
        if (focus ? w != focus : w != window_) return false;
        queue_.PostInput([this, held = std::shared_ptr<QEvent>(event->clone())] {
            QWidget* target = window_->focusWidget();
            QApplication::sendEvent(target ? target : window_, held.get());
        });
        return true;
    }
    // A button is held as the window system gave it to the window, before
    // its press moved the focus: given again, it finds its control and
    // moves the focus then.
    if (IsButton(type) && watched == window_->windowHandle() && queue_.InputWaits()) {
        QPointer<QObject> at(watched);
        queue_.PostInput([at, held = std::shared_ptr<QEvent>(event->clone())] {
            if (at) QApplication::sendEvent(at, held.get());
        });
        return true;
    }
    return false;
}

} // namespace tnq
