// Keys, shortcuts and mouse buttons held while queued work waits, given
// again in turn.
#include "platform/ui/input_order.h"

#include <QApplication>
#include <QWindow>

#include <utility>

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

bool InputOrder::OfWindow(QObject* o) const {
    for (; o; o = o->parent())
        if (o->isWidgetType()) return static_cast<QWidget*>(o)->window() == window_;
    return false;
}

void InputOrder::Hold(QEvent* event, QObject* at) {
    held_.push_back({std::shared_ptr<QEvent>(event->clone()), at});
    queue_.PostInput([this] { TakeNext(); });
}

void InputOrder::TakeNext() {
    // Keys fed to a dialog leave their turns behind, taken by the input
    // after them.
    if (held_.empty()) return;
    const Held h = std::move(held_.front());
    held_.pop_front();
    if (IsKey(h.event->type())) {
        QWidget* target = window_->focusWidget();
        QApplication::sendEvent(target ? target : window_, h.event.get());
    } else if (h.at) {
        QApplication::sendEvent(h.at, h.event.get());
    }
}

void InputOrder::FeedLater(QPointer<QWidget> dialog) {
    QMetaObject::invokeMethod(
        this,
        [this, dialog] {
            const bool up = dialog && dialog->isVisible() &&
                            QApplication::activeModalWidget() == dialog && queue_.Running();
            if (!up || held_.empty() || !IsKey(held_.front().event->type())) {
                feeding_ = false;
                return;
            }
            const Held h = std::move(held_.front());
            held_.pop_front();
            QWidget* target = dialog->focusWidget();
            QApplication::sendEvent(target ? target : dialog.data(), h.event.get());
            FeedLater(dialog);
        },
        Qt::QueuedConnection);
}

bool InputOrder::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A modal window a handler of this window shows while keys are held:
    // they were typed after the key that showed it, so they go into it.
    if (type == QEvent::WindowActivate && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w != window_ && QApplication::activeModalWidget() == w &&
            queue_.Running() && !held_.empty() && !feeding_) {
            feeding_ = true;
            FeedLater(w);
        }
        return false;
    }
    if (IsKey(type) && watched->isWidgetType()) {
        // A key is held where it starts: at the focused control, or at the
        // window when none has the focus.
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() != window_ || !queue_.InputWaits()) return false;
        QWidget* focus = window_->focusWidget();
        if (focus ? w != focus : w != window_) return false;
        Hold(event, nullptr);
        return true;
    }
    // An access key or shortcut of the window: its owner acts in its turn.
    if (type == QEvent::Shortcut && queue_.InputWaits() && OfWindow(watched)) {
        Hold(event, watched);
        return true;
    }
    // A button is held as the window system gave it to the window, before
    // its press moved the focus: given again, it finds its control and
    // moves the focus then.
    if (IsButton(type) && watched == window_->windowHandle() && queue_.InputWaits()) {
        Hold(event, watched);
        return true;
    }
    return false;
}

} // namespace tnq
