#pragma once

#include "common/kernel/hvevent.h"

#include <cstdint>

// Asks the main window for another screen: a screen id and an optional
// payload that the sender keeps.
class HVChangeScreenEvent : public HVEvent
{
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 2);

    explicit HVChangeScreenEvent(int32_t screenId, void* payload = nullptr)
        : HVEvent(kType, payload), screenId(screenId)
    {
    }
    HVChangeScreenEvent(const HVChangeScreenEvent& other) : HVEvent(kType, other.data()), screenId(other.screenId) {}
    ~HVChangeScreenEvent() override;

    int32_t screenId;
};
