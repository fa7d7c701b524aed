// Work the program has queued and will run as soon as the event loop
// turns; the user's input waits for it.
#pragma once

namespace tnq {

class PendingWork {
public:
    virtual bool WorkWaits() const = 0;

protected:
    ~PendingWork() = default;
};

} // namespace tnq
