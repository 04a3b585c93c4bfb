#pragma once

#include <QEvent>

// The base of the client's own events: an event type and a payload that the
// event does not own.
class HVEvent : public QEvent
{
public:
    HVEvent(QEvent::Type type, void* payload) : QEvent(type), mPayload(payload) {}
    ~HVEvent() override;

    void* data() const { return mPayload; }

private:
    void* mPayload;
};
