// One handler at a time, queued work afterwards in order.
#include "platform/ui/handler_queue.h"

#include "platform/ui/input_gate.h"

#include <QDebug>

namespace tnq {

HandlerQueue::HandlerQueue(QObject* parent) : QObject(parent), gate_(InputGate::Of()) {
    if (gate_) gate_->Watch(this);
}

HandlerQueue::~HandlerQueue() {
    if (gate_) gate_->Unwatch(this);
}

void HandlerQueue::Run(const std::function<void()>& handler) {
    const InputGate::Handling handling(gate_);
    ++depth_;
    try {
        handler();
    } catch (const std::exception& e) {
        if (report_)
            report_(e);
        else
            qWarning("Unhandled error in an event handler: %s", e.what());
    }
    --depth_;
    // A Run called from Drain finds draining_ set and schedules nothing, since Drain's loop takes
    // the next job itself; a handler calling Run nests, raising depth_, so posted work waits for
    // the outermost return.
    if (depth_ == 0 && !jobs_.empty() && !draining_) ScheduleDrain();
}

void HandlerQueue::Post(std::function<void()> handler) {
    jobs_.push_back(std::move(handler));
    if (depth_ == 0 && !draining_) ScheduleDrain();
}

void HandlerQueue::ScheduleDrain() {
    if (scheduled_) return;
    scheduled_ = true;
    // Queued, so jobs run on the event loop's next turn; scheduled_ keeps at most one Drain
    // pending.
    QMetaObject::invokeMethod(this, &HandlerQueue::Drain, Qt::QueuedConnection);
}

void HandlerQueue::Drain() {
    scheduled_ = false;
    // A Drain reached inside a running handler (a nested event loop) returns at once; the Run that
    // later brings depth_ to zero schedules it again.
    if (depth_ > 0 || draining_) return;
    draining_ = true;
    while (depth_ == 0 && !jobs_.empty()) {
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        Run(job);
    }
    draining_ = false;
}

} // namespace tnq
