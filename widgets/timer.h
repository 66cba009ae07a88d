// A timer: calls OnTimer every Interval milliseconds while Enabled. Ticks are
// delivered by the application's message processing, like input, so a tick
// never interrupts a running handler.
#pragma once

#include <cstdint>

#include "widgets/component.h"

namespace widgets {

class TTimer : public TComponent {
public:
    TTimer();
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t value);
    // Makes the next tick come in the message processing under way, once
    // the messages already waiting are handled; the ticks go on one
    // interval apart from that one. Called again before it, it changes
    // nothing, so a batch of messages brings at most one tick.
    void Hasten();

    TNotifyEvent OnTimer;

    bool ReadProperty(std::string_view name, const PropertyValue& value) override;
    // A timer starts counting once its window description has been read.
    void Loaded() override;

    // For the application's message processing.
    bool Counting() const { return enabled_ && loaded_ && interval_ > 0; }
    uint64_t Deadline() const { return deadline_; }
    // Runs OnTimer if the deadline has come; the next tick is one interval
    // after this one.
    void TickIfDue(uint64_t now);

private:
    void Restart();

    bool enabled_ = true;
    bool loaded_ = false;
    uint32_t interval_ = 1000;
    uint64_t deadline_ = 0;
};

}  // namespace widgets
