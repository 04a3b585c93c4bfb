/*
 * Runs the timed hold on delivery and logs display actions that no filter took. blockFor() sets a
 * flag and a timer; timerEvent() or an early unblock() clears both.
 */
#include "common/kernel/hveventsink.h"

#include "common/client/displayaction.h"
#include "common/kernel/hvdisplayactionevent.h"

#include <QTimerEvent>

#include <algorithm>

HVEventSink* sEventSink = nullptr;

namespace {

// A notice that nobody needs to handle.
constexpr int32_t kSilentDisplayAction = 104;

} // namespace

HVEventSink::HVEventSink(QObject* parent) : QObject(parent) {}

int HVEventSink::blockFor(int milliseconds)
{
    mBlocked = true;
    // Qt's timers repeat until killed, so an older one left running would keep firing under a
    // forgotten id.
    if (mBlockTimer != 0)
        killTimer(mBlockTimer);
    mBlockTimer = startTimer(std::max(milliseconds, 0));
    return mBlockTimer;
}

void HVEventSink::unblock()
{
    mBlocked = false;
    if (mBlockTimer != 0) {
        killTimer(mBlockTimer);
        mBlockTimer = 0;
    }
}

void HVEventSink::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == mBlockTimer)
        unblock();
}

void HVEventSink::customEvent(QEvent* event)
{
    // Other event types end here unlogged; the cast below relies on this check.
    if (event->type() != HVDisplayActionEvent::kType)
        return;
    const int32_t type = static_cast<HVDisplayActionEvent*>(event)->displayAction()->getType();
    if (type != kSilentDisplayAction)
        qDebug("Unhandled display action: %d", type);
}

#include "moc_hveventsink.cpp"
