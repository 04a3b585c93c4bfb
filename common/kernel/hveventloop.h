#pragma once

#include <QObject>
#include <QTimer>

class DisplayAction;
class HVEventSink;

// Runs the client's display pump on the application's event loop: after Qt
// has handled its pending events (just before the loop would wait for more)
// the pump does the application's periodic work, lets the current game pass
// on its outgoing commands and delivers every waiting display action to the
// event sink. While actions are still waiting, a zero-time timer brings the
// next pass.
class HVEventLoop : public QObject
{
    Q_OBJECT

public:
    HVEventLoop(QObject* parent, const char* name, HVEventSink* sink);

    // Hooks the pump into the running application's event loop and runs the
    // loop; returns its result.
    int exec();

    // One pump: the application's queue first, all of it, then the current
    // game's queue for as long as the sink allows delivery. A pump started
    // while one runs (from a nested event loop of a handler) does nothing.
    // True when anything was delivered.
    bool pumpDisplayActions();

private:
    void runPass();
    bool hasDeliverableActions();
    void deliver(DisplayAction* displayAction);

    HVEventSink* mSink;
    bool mBusy = false;
    QTimer mNextPass;
};
