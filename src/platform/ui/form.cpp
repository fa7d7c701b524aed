// The parts of a form, wired together.
#include "platform/ui/form.h"

#include <QAbstractButton>
#include <QPointer>

namespace tnq {

Form::Form(QWidget* window)
    : window_(window), queue_(new HandlerQueue(window)), keys_(new KeyPreview(window, *queue_)),
      focus_(new ClassicFocus(window, *queue_)),
      activation_(new FormActivation(window, *queue_)) {
    // The lambda below captures the raw ClassicFocus pointer rather than this.
    ClassicFocus* focus = focus_;
    // Once the key preview has sent a key, focus is brought up to date at once.
    keys_->SetAfterSend([focus] { focus->SyncNow(); });
}

void Form::OnClick(QAbstractButton* button, std::function<void()> handler) {
    ClassicFocus::MarkControl(button);
    HandlerQueue* queue = queue_;
    // A click posts the handler to the queue instead of running it inside the signal; the
    // connection's context is the button.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [queue, handler = std::move(handler)] { queue->Post(handler); });
}

void Form::AddControl(QWidget* w, const QString& name) {
    w->setObjectName(name);
    ClassicFocus::MarkControl(w);
    // Controls are kept in the order they are added.
    controls_.push_back(w);
}

} // namespace tnq
