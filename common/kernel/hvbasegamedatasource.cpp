/*
 * Receives display actions as events from the shared event sink and sends them on as Qt signals
 * chosen by type number. The constructor installs the source as a filter on the sink, eventFilter
 * unwraps the action, and handleDisplayAction emits the matching signal. Type 96 stores the game
 * id and player id; the other handled types pass only when their first argument equals the stored
 * game id, so that action has to come first.
 */
#include "common/kernel/hvbasegamedatasource.h"

#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"

#include <QtDebug>

namespace {

void logIDs(const IntegerList& ids)
{
    for (int32_t id : ids)
        qDebug("\t%d", id);
}

constexpr int kSetMyPlayerID = 96;

} // namespace

HVBaseGameDataSource::HVBaseGameDataSource(QObject* parent, const char* name) : HVDataSource(parent)
{
    if (name)
        setObjectName(name);
    // This class hooks itself in only here, so a source built before the sink exists gets no
    // actions from it.
    if (sEventSink)
        sEventSink->installEventFilter(this);
}

bool HVBaseGameDataSource::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == HVDisplayActionEvent::kType) {
        const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction();
        // Returning true ends the event's delivery, so an action handled here reaches neither the
        // sink nor the filters installed before this one. A refused action goes to the base
        // filter.
        if (action && handleDisplayAction(*action))
            return true;
    }
    return HVDataSource::eventFilter(watched, event);
}

void HVBaseGameDataSource::adoptGame(const DisplayAction& action)
{
    const int gameID = argInt(action, 0);
    if (gameID != mGameID) {
        qDebug("gameID differs in setMyPlayerID! (%d, %d)", gameID, mGameID);
        mGameID = gameID;
    }
    // Stored before the signal goes out, so a slot that calls getMyPlayerID already gets the new
    // player.
    mMyPlayerID = argInt(action, 1);
    emit setMyPlayerID(mMyPlayerID);
}

bool HVBaseGameDataSource::handleDisplayAction(const DisplayAction& action)
{
    const int type = action.getType();
    if (type == kSetMyPlayerID) {
        adoptGame(action);
        return true;
    }
    const bool listed = type == 21 || type == 32 || (type >= 44 && type <= 47) || type == 79 || type == 80
                        || (type >= 102 && type <= 121);
    // The type is tested first because argument 0 is taken as a game id only for the listed types.
    if (!listed || argInt(action, 0) != mGameID)
        return false;
    const DisplayAction& a = action;
    switch (type) {
    case 21: emit debugGameStatus(argText(a, 1)); break;
    case 32: emit removePlayer(argInt(a, 1)); break;
    case 44: emit cancelDraw(); break;
    case 45: emit offerDraw(argText(a, 1)); break;
    case 46: emit offerAdjourn(argText(a, 1)); break;
    case 47: emit cancelAdjourn(); break;
    case 79: emit setupTimer(argInt(a, 1), argInt(a, 2)); break;
    case 80: emit updateTimer(argInt(a, 1), argInt(a, 2)); break;
    case 102: emit addPlayer(argInt(a, 1), argInt(a, 2), argText(a, 3)); break;
    // The value goes out as a pointer to the argument itself; a slot that needs it later has to
    // copy it.
    case 103: emit modifyPlayerAttribute(argInt(a, 1), argInt(a, 2), &a.getArg(3)); break;
    case 104: emit updateElement(argInt(a, 1), argInt(a, 2), &a.getArg(3), argBool(a, 4)); break;
    case 105: emit addGameLogText(argText(a, 1)); break;
    case 106:
        // Types 106, 107 and 108 add the same offset, so reveal 3 is 1003 for opening, adding and
        // closing alike. The element list is argument 3 but the signal's last parameter.
        emit openReveal(argInt(a, 1) + kRevealIDOffset, argText(a, 2), argBool(a, 4), argBool(a, 5),
                        argText(a, 6), argList(a, 3));
        break;
    case 107: emit addCardsToReveal(argInt(a, 1) + kRevealIDOffset, argList(a, 2)); break;
    case 108: emit closeReveal(argInt(a, 1) + kRevealIDOffset); break;
    case 109: emit readyCard(argInt(a, 1)); break;
    case 110: emit unreadyCard(argInt(a, 1)); break;
    case 111:
        qDebug("daGetTarget");
        logIDs(argList(a, 1));
        emit getTarget(argList(a, 1));
        break;
    case 112:
        logIDs(argList(a, 1));
        emit updateHints(argList(a, 1), argInt(a, 2));
        break;
    case 113: emit gameOver(); break;
    case 114: emit moveCard(argInt(a, 1), argInt(a, 2), argInt(a, 3), argInt(a, 4)); break;
    case 115: emit phaseTurnChange(argInt(a, 1), argInt(a, 2)); break;
    case 116: emit addToken(argInt(a, 1), argInt(a, 2), argInt(a, 3)); break;
    case 117: emit removeToken(argInt(a, 1), argInt(a, 2), argInt(a, 3)); break;
    case 118: emit setSendButtonOnClose(argInt(a, 1), argBool(a, 2)); break;
    case 119:
        emit setupPickList(argInt(a, 1), argInt(a, 2), argText(a, 3), argText(a, 4), argBool(a, 5),
                           argTexts(a, 6));
        break;
    case 120: emit setPlaymatMode(argText(a, 1)); break;
    case 121: emit removeCard(argInt(a, 1)); break;
    }
    return true;
}

#include "moc_hvbasegamedatasource.cpp"
