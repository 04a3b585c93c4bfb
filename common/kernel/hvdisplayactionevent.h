#pragma once

#include "common/kernel/hvevent.h"

class DisplayAction;

// Carries one display action to the event sink. The deliverer deletes the
// action after the event has been sent.
class HVDisplayActionEvent : public HVEvent
{
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 1);

    explicit HVDisplayActionEvent(DisplayAction* action) : HVEvent(kType, action) {}
    ~HVDisplayActionEvent() override;

    DisplayAction* displayAction() const { return static_cast<DisplayAction*>(data()); }
};
