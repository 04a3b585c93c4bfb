/*
 * Passes service news about a match on as Qt signals, and saves the match with its game id. The
 * emit methods store nothing; the match state and started flag change only through their setters.
 * Players, options and container come from the Lobby base, so the title and the observer check are
 * worked out anew on each call.
 */
#include "common/lobby/match.h"

#include "common/account/accountregistry.h"
#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

Match::Match()
{
    // Lobby starts as a general room (type 1); without this, isMatch() would be false.
    setLobbyType(kMatchType);
}

Game* Match::getGame() const
{
    return Game::getGame(mGameID);
}

bool Match::allowsObservers() const
{
    ValueData options;
    return getSortValue(kOptionsKey, options) && options.isIntegerListValue()
           && options.integerListContains(kObserversOption);
}

std::string Match::getTitle() const
{
    std::string title;
    for (const int32_t accountID : getRoleMembers(kPlayerRole)) {
        // Players Ann and Bob give "Ann vs Bob"; no players give the empty text.
        if (!title.empty())
            title += " vs ";
        title += AccountRegistry::instance()->getDisplayName(accountID);
    }
    return title;
}

void Match::emitReceiveReady(int32_t accountID, bool ready)
{
    emit receiveReady(accountID, ready);
}

void Match::emitReceiveBid(int32_t accountID, int32_t bid)
{
    emit receiveBid(accountID, bid);
}

void Match::emitReceiveSeatSelections(int32_t accountID, const IntegerList& positions)
{
    emit receiveSeatSelections(accountID, positions);
}

void Match::emitReceiveSeatSelection(int32_t accountID, int32_t position)
{
    emit receiveSeatSelection(accountID, position);
}

void Match::emitReceiveSetMatchState(int32_t matchState)
{
    // The match's own listeners are signalled first, then the container, if there is one.
    emit receiveSetMatchState(matchState);
    if (Lobby* container = getContainer())
        container->emitUpdateMatchState(getGroupID());
}

void Match::emitBidPlaced(int32_t accountID)
{
    emit bidPlaced(accountID);
}

BinaryStream& Match::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting Match\n");
    // The whole Lobby record sits between this header and the game id, and the reader takes them
    // in the same order. The match state and started flag are not written.
    Lobby::convertComponentToData(stream);
    annotateStream(stream, "GameID: ");
    stream.writeInt(mGameID);
    annotateStream(stream, "Ending Match\n");
    return endWriting(stream);
}

bool Match::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && Lobby::reconstructComponentFromData(stream) && stream.readInt(mGameID)
           && endReading(stream);
}

#include "moc_match.cpp"
