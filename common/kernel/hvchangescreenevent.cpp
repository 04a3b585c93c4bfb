/*
 * Sends screen requests synchronously, so the event may point at the argument on the stack of
 * send.
 */
#include "common/kernel/hvchangescreenevent.h"

#include "common/kernel/hveventsink.h"

#include <QCoreApplication>

HVChangeScreenEvent::~HVChangeScreenEvent() = default;

void HVChangeScreenEvent::send(int32_t screenId, int32_t argument)
{
    if (!sEventSink)
        return;
    HVChangeScreenEvent event(screenId, &argument);
    QCoreApplication::sendEvent(sEventSink, &event);
}
