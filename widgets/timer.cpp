#include "widgets/timer.h"

#include "widgets/application.h"

namespace widgets {

TTimer::TTimer() { Application->RegisterTimer(this); }

TTimer::~TTimer() { Application->UnregisterTimer(this); }

void TTimer::Restart() {
    if (Counting()) {
        deadline_ = Application->Platform().now_ms() + interval_;
    }
}

void TTimer::SetEnabled(bool value) {
    if (value != enabled_) {
        enabled_ = value;
        Restart();
    }
}

void TTimer::SetInterval(uint32_t value) {
    if (value != interval_) {
        interval_ = value;
        Restart();
    }
}

void TTimer::Loaded() {
    loaded_ = true;
    Restart();
}

void TTimer::TickIfDue(uint64_t now) {
    if (!Counting() || now < deadline_) {
        return;
    }
    deadline_ = now + interval_;
    if (OnTimer) {
        OnTimer(this);
    }
}

}  // namespace widgets
