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

    // The platform's requests carry an id (a lobby, a game ...) as their
    // payload: a pointer to an int32_t the sender keeps for the call.
    // 0 without a payload.
    int32_t argument() const { return data() ? *static_cast<const int32_t*>(data()) : 0; }
    // Sends the request with the id at once to the event sink; nothing
    // without a sink.
    static void send(int32_t screenId, int32_t argument = 0);

    int32_t screenId;
};
