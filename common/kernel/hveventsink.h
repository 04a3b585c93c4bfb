#pragma once

#include <QObject>

// The receiver of every display-action and change-screen event. It handles
// none itself: the parts of the user interface that want them install event
// filters on it. It also holds the timer with which the game board pauses the
// delivery of the game's display actions while an animation plays.
class HVEventSink : public QObject
{
    Q_OBJECT

public:
    explicit HVEventSink(QObject* parent = nullptr);

    // Holds delivery for the given time (a negative one counts as 0); a new
    // call while held restarts the hold. Returns the timer id.
    int blockFor(int milliseconds);
    void unblock();
    bool isDeliveryAllowed() const { return !mBlocked; }

protected:
    void timerEvent(QTimerEvent* event) override;
    // Reached only by events that no filter consumed.
    void customEvent(QEvent* event) override;

private:
    int mBlockTimer = 0;
    bool mBlocked = false;
};

// The process-wide event sink, set by the start-up code right after it
// creates the sink.
extern HVEventSink* sEventSink;
