/*
 * Prepares a draw for one player and decides whether it may start. The constructor takes the
 * player from the environment and makes it the selected and event player of the command's own
 * environment. checkPreconditions tests the turn's limit and the source pile, while
 * getMessageParameters words the count and may lower it. That lowering changes the command itself,
 * so the number that getNumberToDraw returns or a stream receives depends on whether the messages
 * were asked for first.
 */
#include "common/command/commandobject_drawcard.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/storedreferences.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/rules/returnvaluemap.h"

#include <algorithm>

namespace {

const char* const kDrawParameter = "#draw#";

} // namespace

CommandObject_DrawCard::CommandObject_DrawCard()
{
    mCommandTypeName = "CommandObject_DrawCard";
    mWillExpire = false;
    mStateToPush = kDrawCardStateClassID;
}

CommandObject_DrawCard::CommandObject_DrawCard(int32_t cardSource, int32_t drawPosition, int32_t disposition,
    int32_t numberToDraw, EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_DrawCard";
    mCardSource = cardSource;
    mDrawPosition = drawPosition;
    mDisposition = disposition;
    mNumberToDraw = numberToDraw;
    mPlayer = environment->getPlayer();
    hv_assert(mPlayer);
    mOriginatingCard = environment->getOriginCard();
    mWillExpire = false;
    mPushesState = true;
    mStateToPush = kDrawCardStateClassID;
    getGame()->log("DRAWCARD created. drawing to player: %d\n", mPlayer->getPlayerID());
    mEnvironment.setSelectedPlayer(mPlayer);
    mEnvironment.setEventPlayer(mPlayer);
    mReturnValueMap = new ReturnValueMap;
    mReturnValueMap->setIntegerValue(kPlayerReturn, storedPlayerID(mPlayer));
    mReturnValueMap->setIntegerValue(kCardPlayedReturn, storedElementID(mOriginatingCard));
    mReturnValueMap->setIntegerValue(kNumShownReturn, mNumberToDraw);
    mReturnValueMap->setIntegerValue(kDrawPositionReturn, mCardSource);
}

bool CommandObject_DrawCard::checkPreconditions(EvaluationEnvironment* environment)
{
    hv_assert(mPlayer);
    GameTurn* turn = getGame()->getCurrentTurn();
    // Without a current turn no limit applies. The limit is tested before the pile, so a player
    // who has reached it gets this message even when the deck is empty.
    if (turn && !turn->canDrawCard(mPlayer->getPlayerID())) {
        getGame()->logMessage("You've already drawn 4 cards into hand.");
        return false;
    }
    // A player without a play area and a source that yields no pile both end as a null pile, and
    // the draw is refused without a message.
    PlayerPlayArea* piles = mPlayer->getPlayArea();
    PilePlayArea* pile = piles ? piles->getPlayAreaByEnum(mCardSource, environment) : nullptr;
    if (!pile)
        return false;
    // Only a draw from the top needs a top card; another position passes here even when the pile
    // is empty.
    if (mDrawPosition != kTopDrawPosition)
        return true;
    if (!pile->getTopCard()) {
        environment->addMessage("There are no cards in your draw deck.");
        return false;
    }
    return true;
}

// The number drawn can be no more than the draw deck holds; the command keeps
// the lowered number.
bool CommandObject_DrawCard::getMessageParameters(MessageParameterList& parameters)
{
    // A list that already has the token leaves the number alone too: the lowering below runs only
    // when the text is added.
    const bool named = std::any_of(parameters.begin(), parameters.end(),
        [](const auto& parameter) { return parameter.first == kDrawParameter; });
    if (named)
        return true;
    // With 5 asked for and 3 cards in the deck, the number becomes 3 and the text "3 cards"; an
    // empty deck gives "0 cards". Without a deck to count, the number stays as it was.
    if (mPlayer && mPlayer->getPlayArea() && mPlayer->getPlayArea()->getDrawDeck()) {
        CardList cards;
        mPlayer->getPlayArea()->getDrawDeck()->collectContainedCards(cards);
        mNumberToDraw = std::min(mNumberToDraw, static_cast<int32_t>(cards.size()));
    }
    const std::string count = std::to_string(mNumberToDraw);
    addMessageParameter(parameters, kDrawParameter, count + (mNumberToDraw == 1 ? " card" : " cards"));
    return true;
}

BinaryStream& CommandObject_DrawCard::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mCardSource);
    stream.writeInt(mDrawPosition);
    stream.writeInt(mDisposition);
    stream.writeInt(storedPlayerID(mPlayer));
    stream.writeInt(mNumberToDraw);
    stream.writeInt(mReshuffleChecks);
    return endWriting(stream);
}

bool CommandObject_DrawCard::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mCardSource));
    hv_require_read(stream.readInt(mDrawPosition));
    hv_require_read(stream.readInt(mDisposition));
    hv_require_read(readStoredPlayer(stream, getGame(), mPlayer));
    // A version 1 stream lacks the number and a version 2 stream the reshuffle checks; the member
    // then keeps its value, 0 in a newly made command.
    if (version >= 2)
        hv_require_read(stream.readInt(mNumberToDraw));
    if (version >= 3)
        hv_require_read(stream.readInt(mReshuffleChecks));
    hv_require_read(endReading(stream));
    return true;
}
