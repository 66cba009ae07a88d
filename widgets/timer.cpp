/*
 * Keeps a deadline on the platform's millisecond clock and calls OnTimer once the time passed in
 * reaches it. Each timer is registered with Application from construction to destruction, so
 * Application must outlive it. Loading and changed settings start a full interval anew.
 */
#include "widgets/timer.h"

#include <algorithm>

#include "widgets/application.h"
#include "widgets/property_list.h"

namespace widgets {

TTimer::TTimer() { Application->RegisterTimer(this); }

TTimer::~TTimer() { Application->UnregisterTimer(this); }

void TTimer::Restart() {
    if (Counting()) {
        deadline_ = Application->Platform().now_ms() + interval_;
    }
}

void TTimer::SetEnabled(bool value) {
    // Enabling a running timer again does not postpone its tick.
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

void TTimer::Hasten() {
    if (Counting()) {
        // The minimum keeps a deadline already past.
        deadline_ = std::min(deadline_, Application->Platform().now_ms());
    }
}

bool TTimer::ReadProperty(std::string_view name, const PropertyValue& value) {
    using V = const PropertyValue&;
    static constexpr Property<TTimer> properties[] = {
        {"Enabled", [](TTimer& t, V v) { t.SetEnabled(v.Bool()); }},
        {"Interval",
         [](TTimer& t, V v) {
             const int interval = v.Int();
             if (interval < 0) {
                 throw EDescriptionError("an interval cannot be negative");
             }
             t.SetInterval(static_cast<uint32_t>(interval));
         }},
        {"OnTimer", [](TTimer& t, V v) { t.OnTimer = v.Handler<TNotifyEvent>(); }},
    };
    return ReadListed(properties, *this, name, value) || TComponent::ReadProperty(name, value);
}

void TTimer::Loaded() {
    loaded_ = true;
    Restart();
}

void TTimer::TickIfDue(uint64_t now) {
    if (!Counting() || now < deadline_) {
        return;
    }
    // Set before the handler runs, so a Restart or Hasten made inside it stands. Counting from now
    // drops missed ticks: deadline 5000, now 7300, interval 1000 gives one tick, next at 8300.
    deadline_ = now + interval_;
    if (OnTimer) {
        OnTimer(this);
    }
}

}  // namespace widgets
