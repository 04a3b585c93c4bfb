#include "common/kernel/hveventloop.h"

#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/game/game.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <exception>
#include <memory>

namespace {

// Runs the step and keeps what it throws from reaching Qt's event loop.
template <class Step>
void runGuarded(const char* what, Step step)
{
    try {
        step();
    } catch (Exception* thrown) {
        std::unique_ptr<Exception> exception(thrown);
        logError("%s failed: %s (%s)", what, exception->getErrorMsg().c_str(),
                 exception->getExpression().c_str());
    } catch (const std::exception& exception) {
        logError("%s failed: %s", what, exception.what());
    }
}

// Sets the flag for the life of the guard.
class BusyGuard
{
public:
    explicit BusyGuard(bool& busy) : mBusy(busy) { mBusy = true; }
    ~BusyGuard() { mBusy = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& mBusy;
};

} // namespace

HVEventLoop::HVEventLoop(QObject* parent, const char* name, HVEventSink* sink) : QObject(parent), mSink(sink)
{
    if (name)
        setObjectName(name);
    mNextPass.setSingleShot(true);
    mNextPass.setInterval(0);
    connect(&mNextPass, &QTimer::timeout, this, &HVEventLoop::runPass);
}

int HVEventLoop::exec()
{
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &HVEventLoop::runPass, Qt::UniqueConnection);
    mNextPass.start();
    return QCoreApplication::exec();
}

void HVEventLoop::runPass()
{
    pumpDisplayActions();
    if (!mBusy && hasDeliverableActions())
        mNextPass.start();
}

bool HVEventLoop::hasDeliverableActions()
{
    ClientApplication* application = ClientApplication::existingInstance();
    if (!application)
        return false;
    if (!application->getDisplayActionQueue().empty())
        return true;
    Game* game = Game::getCurrentGame();
    return game && game->hasDisplayActions() && mSink->isDeliveryAllowed();
}

bool HVEventLoop::pumpDisplayActions()
{
    if (mBusy)
        return false;
    BusyGuard busy(mBusy);
    bool delivered = false;

    // Before the application exists (or after it went) there is nothing to
    // deliver, and the pump makes none.
    ClientApplication* application = ClientApplication::existingInstance();
    if (!application)
        return false;
    runGuarded("The application's periodic work", [&] { application->updateTimers(); });
    if (Game* game = Game::getCurrentGame())
        runGuarded("Flushing the game's outgoing commands", [&] { game->flushOutgoingCommands(); });

    // Actions posted while these are delivered wait for the next pump.
    DisplayActionList actions;
    actions.swap(application->getDisplayActionQueue());
    for (DisplayAction* displayAction : actions) {
        deliver(displayAction);
        delivered = true;
    }

    // The game's queue is taken once per pass. Handlers may hold delivery,
    // append to the queue or end the game; each action leaves the queue
    // before it is delivered.
    Game* game = Game::getCurrentGame();
    DisplayActionList* queue = game ? &game->getDisplayActions() : nullptr;
    while (queue && Game::getCurrentGame() == game && !queue->empty() && mSink->isDeliveryAllowed()) {
        DisplayAction* displayAction = queue->front();
        queue->pop_front();
        deliver(displayAction);
        delivered = true;
    }
    return delivered;
}

void HVEventLoop::deliver(DisplayAction* displayAction)
{
    std::unique_ptr<DisplayAction> owned(displayAction);
    runGuarded("Delivering a display action", [&] {
        HVDisplayActionEvent event(displayAction);
        QCoreApplication::sendEvent(mSink, &event);
    });
}

#include "moc_hveventloop.cpp"
