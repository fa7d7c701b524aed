// Input held while the program works, and given to the toolkit in turn.
#include "platform/ui/input_gate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QShortcutEvent>
#include <QWidget>

#include <algorithm>

namespace tnq {

namespace {

using Wsi = QWindowSystemInterfacePrivate;

// How long held input waits for a window the program showed to become
// active; a window system that never activates it does not stop the input.
constexpr int kPatienceMs = 1000;

bool IsInput(const InputGate::Event* e) {
    return (e->type & Wsi::UserInputEvent) != 0;
}

template <class E> std::unique_ptr<InputGate::Event> CopyAs(const InputGate::Event* e) {
    return std::make_unique<E>(*static_cast<const E*>(e));
}

// A copy of an event to hold; null for kinds the program does not take
// (touch, tablet, gestures), which go on at once.
std::unique_ptr<InputGate::Event> Copy(const InputGate::Event* e) {
    switch (e->type) {
    case Wsi::Key:
        return CopyAs<Wsi::KeyEvent>(e);
    case Wsi::Mouse:
        return CopyAs<Wsi::MouseEvent>(e);
    case Wsi::Wheel:
        return CopyAs<Wsi::WheelEvent>(e);
    case Wsi::Enter:
        return CopyAs<Wsi::EnterEvent>(e);
    case Wsi::Leave:
        return CopyAs<Wsi::LeaveEvent>(e);
    case Wsi::Close:
        return CopyAs<Wsi::CloseEvent>(e);
    default:
        return nullptr;
    }
}

// A window the window system makes active when it is shown.
bool TakesActivation(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
           !w->testAttribute(Qt::WA_ShowWithoutActivating) &&
           !w->testAttribute(Qt::WA_DontShowOnScreen);
}

} // namespace

InputGate::InputGate(QObject* application) : QObject(application) {
    Wsi::installWindowSystemEventHandler(this);
    qApp->installEventFilter(this);
    // Menus and lists open and close at once: an animation would show them
    // only after the keys meant for them had been taken.
    QApplication::setEffectEnabled(Qt::UI_General, false);
    patience_.setSingleShot(true);
    patience_.setInterval(kPatienceMs);
    connect(&patience_, &QTimer::timeout, this, &InputGate::GiveUpWaiting);
}

InputGate::~InputGate() {
    Wsi::removeWindowSystemEventhandler(this);
    if (qApp) qApp->removeEventFilter(this);
}

InputGate* InputGate::Of() {
    return qApp ? qApp->findChild<InputGate*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

InputGate::Handling::Handling(InputGate* gate) : gate_(gate) {
    if (gate_) gate_->handling_.push_back(QGuiApplication::modalWindow());
}

InputGate::Handling::~Handling() {
    if (!gate_) return;
    gate_->handling_.pop_back();
    gate_->Poke();
}

void InputGate::Watch(const PendingWork* work) {
    work_.push_back(work);
}

void InputGate::Unwatch(const PendingWork* work) {
    std::erase(work_, work);
    Poke();
}

void InputGate::Poke() {
    if (!held_.empty()) Schedule();
}

bool InputGate::WorkWaits() const {
    if (settling_) return true;
    for (const PendingWork* w : work_)
        if (w->WorkWaits()) return true;
    // A running handler holds the input back, unless it showed a modal
    // window since it started: that window takes it.
    if (!handling_.empty()) {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || modal == handling_.back()) return true;
    }
    return false;
}

bool InputGate::AwaitsActivation() const {
    QWindow* active = QGuiApplication::focusWindow();
    for (const QPointer<QWindow>& w : awaited_)
        if (w && w->isVisible() && w != active) return true;
    return activeHidden_ && !(active && active->isVisible());
}

void InputGate::Activated() {
    QWindow* active = QGuiApplication::focusWindow();
    std::erase_if(awaited_, [active](const QPointer<QWindow>& w) {
        return !w || w == active || !w->isVisible();
    });
    if (active && active->isVisible()) activeHidden_ = false;
}

bool InputGate::sendEvent(Event* event) {
    if (IsInput(event)) {
        if (held_.empty() && Open()) {
            Deliver(event, false);
            return true;
        }
        if (auto copy = Copy(event)) {
            held_.push_back(std::move(copy));
            Schedule();
            return true;
        }
    }
    const bool taken = QWindowSystemEventHandler::sendEvent(event);
    if (event->type == Wsi::ActivatedWindow) Activated();
    if (!held_.empty()) Schedule();
    return taken;
}

void InputGate::Deliver(Event* event, bool held) {
    if (held && event->type == Wsi::Key) {
        // A key goes to the window active at its turn, where the user,
        // typing one key at a time, would have typed it.
        auto* key = static_cast<Wsi::KeyEvent*>(event);
        QWindow* to = QGuiApplication::focusWindow();
        if (!to) {
            to = key->window;
            QWindow* modal = QGuiApplication::modalWindow();
            if (modal && modal != to) to = modal;
        }
        if (to) {
            key->window = to;
            key->flags &= ~Event::NullWindow;
        }
    } else if (held && event->type == Wsi::Mouse) {
        // A window closed since: the click lands on what lies below.
        auto* mouse = static_cast<Wsi::MouseEvent*>(event);
        if (!mouse->window || !mouse->window->isVisible()) {
            if (QWindow* at = QGuiApplication::topLevelAt(mouse->globalPos.toPoint())) {
                mouse->window = at;
                mouse->localPos = at->mapFromGlobal(mouse->globalPos);
            }
        }
    }
    QWindowSystemEventHandler::sendEvent(event);
    // The next input once what this one posted has run.
    settling_ = true;
    Schedule();
}

void InputGate::Schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, &InputGate::Release, Qt::QueuedConnection);
}

void InputGate::Release() {
    scheduled_ = false;
    settling_ = false;
    if (held_.empty() || WorkWaits()) return;
    if (AwaitsActivation()) {
        if (!patience_.isActive()) patience_.start();
        return;
    }
    patience_.stop();
    const std::unique_ptr<Event> next = std::move(held_.front());
    held_.pop_front();
    Deliver(next.get(), true);
}

void InputGate::GiveUpWaiting() {
    awaited_.clear();
    activeHidden_ = false;
    Poke();
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Show:
        // Shown by the program: the input after waits until it is active.
        if (TakesActivation(w)) {
            QWindow* h = w->windowHandle();
            if (h && h != QGuiApplication::focusWindow() &&
                std::find(awaited_.begin(), awaited_.end(), h) == awaited_.end())
                awaited_.emplace_back(h);
        }
        break;
    case QEvent::Hide:
        if (TakesActivation(w)) {
            QWindow* h = w->windowHandle();
            if (h && h == QGuiApplication::focusWindow()) activeHidden_ = true;
            std::erase_if(awaited_, [h](const QPointer<QWindow>& a) { return !a || a == h; });
            Poke();
        }
        break;
    case QEvent::Shortcut:
        // A button's access key clicks it now, not after a short show of
        // the button pressed: the key after it comes after the click.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            const auto* se = static_cast<QShortcutEvent*>(event);
            if (se->isAmbiguous() || b->shortcut().isEmpty() || se->key() != b->shortcut())
                return false;
            if (b->isCheckable() && (b->focusPolicy() & Qt::ClickFocus))
                b->setFocus(Qt::ShortcutFocusReason);
            b->click();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace tnq
