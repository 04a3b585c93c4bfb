/*
 * Owns a player's three piles and finds the pile that a play-area code or a node target means. The
 * piles are created when the area enters a game, or looked up among the game's elements by id when
 * an archive is read. Since the game knows the same piles as elements, each must have a single
 * owner, and the destructor gives them up undeleted while the game clears its elements. Codes for
 * an opponent go through the environment's selected player to that player's own area.
 */
#include "common/game/playerplayarea.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/node/eplayarea.h"
#include "common/node/nodetarget.h"
#include "common/rules/evaluationenvironment.h"

#include <array>

namespace {

// The containment-type attributes of a player's area and of its draw deck.
constexpr int32_t kPlayerPlayAreaOwnContainmentType = 0;
constexpr int32_t kDrawDeckOwnContainmentType = 3;

} // namespace

PlayerPlayArea::PlayerPlayArea()
{
    setContainmentType(kPlayerPlayAreaOwnContainmentType);
}

// While the game deletes all its elements it deletes the piles too, in an
// order of its own.
PlayerPlayArea::~PlayerPlayArea()
{
    for (std::unique_ptr<PilePlayArea>* pile : {&mDrawDeck, &mDiscardPile, &mHand}) {
        // release() gives up the pointer without deleting, as a reset here would delete the pile a
        // second time. An area without a game deletes its piles itself.
        if (getGame() && getGame()->isDeletingElements())
            pile->release();
        else
            pile->reset();
    }
}

void PlayerPlayArea::collectAllCards(CardList& cards)
{
    for (PilePlayArea* pile : {mDrawDeck.get(), mDiscardPile.get(), mHand.get()}) {
        // A slot is null until addToGame or a restore has filled it.
        if (pile)
            pile->collectAllCards(cards);
    }
}

PilePlayArea* PlayerPlayArea::createPile(Game* game)
{
    auto* pile = new PilePlayArea;
    // The owner is set before the pile enters the game, because the pile is numbered among its
    // owner's elements.
    pile->setPlayerID(getPlayerID());
    pile->addToGame(game);
    return pile;
}

bool PlayerPlayArea::addToGame(Game* game)
{
    PlayArea::addToGame(game);
    // The order of creation decides the piles' element numbers, so swapping these lines would
    // renumber them.
    mDrawDeck.reset(createPile(game));
    mDrawDeck->setContainmentType(kDrawDeckOwnContainmentType);
    mDiscardPile.reset(createPile(game));
    mHand.reset(createPile(game));
    return true;
}

PlayerPlayArea* PlayerPlayArea::getSelectedPlayerArea(EvaluationEnvironment* environment)
{
    hv_assert(environment->getSelectedPlayer());
    return environment->getSelectedPlayer()->getPlayArea();
}

// The environment is read only for the two opponent codes. The numbers differ from those of
// getNodeTargetPlayArea: 7 is the discard pile here but the draw deck there, so the two kinds must
// not be mixed.
PilePlayArea* PlayerPlayArea::getPlayAreaByEnum(int32_t code, EvaluationEnvironment* environment)
{
    switch (code) {
    case kDrawDeckPlayArea:
        return getDrawDeck();
    case kDiscardPilePlayArea:
        return getDiscardPile();
    case kHandPlayArea:
        return getHand();
    case kOpponentHandPlayArea:
        return getSelectedPlayerArea(environment)->getHand();
    case kOpponentDrawDeckPlayArea:
        return getSelectedPlayerArea(environment)->getDrawDeck();
    default:
        logToGame("Unhandled ePlayArea in  PlayPlayArea::getPlayAreaByEnum(%d)", code);
        return nullptr;
    }
}

PilePlayArea* PlayerPlayArea::getNodeTargetPlayArea(int32_t nodeTarget, EvaluationEnvironment* environment)
{
    switch (nodeTarget) {
    case kDrawDeckNodeTarget:
        return getDrawDeck();
    case kDiscardPileNodeTarget:
        return getDiscardPile();
    case kHandNodeTarget:
        return getHand();
    case kOpponentDrawDeckNodeTarget:
        return getSelectedPlayerArea(environment)->getDrawDeck();
    case kOpponentHandNodeTarget:
        return getSelectedPlayerArea(environment)->getHand();
    default:
        logToGame("Couldn't get node target play area: %d", nodeTarget);
        return nullptr;
    }
}

BinaryStream& PlayerPlayArea::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    PlayArea::convertComponentToData(stream);
    // Written as draw deck, discard pile, hand, the order in which the ids are read back; an empty
    // slot is stored as 0.
    for (const PilePlayArea* pile : {mDrawDeck.get(), mDiscardPile.get(), mHand.get()})
        stream.writeInt(pile ? pile->getElementID() : 0);
    return endWriting(stream);
}

void PlayerPlayArea::restorePile(std::unique_ptr<PilePlayArea>& pile, int32_t elementID, const StoredPile& stored)
{
    if (elementID == 0)
        return;
    if (!stored.pile)
        hv_assert(false);
    // Resetting a unique_ptr to the pointer it already holds would delete the pile and keep a
    // dangling pointer.
    if (pile.get() == stored.pile)
        return;
    // One pile in two places, of this area or of another, would be deleted
    // twice.
    if (holdsPile(stored.pile) || stored.heldElsewhere)
        hv_assert(false);
    pile.reset(stored.pile);
}

// The other elements do not change while the area takes its piles, so one
// walk over them answers for all three.
std::array<PlayerPlayArea::StoredPile, 3> PlayerPlayArea::findStoredPiles(const std::array<int32_t, 3>& elementIDs) const
{
    std::array<StoredPile, 3> stored;
    Game* game = getGame();
    if (!game)
        return stored;
    for (size_t index = 0; index < elementIDs.size(); ++index) {
        // The cast leaves null for an element that is not a pile, which restorePile then rejects.
        if (elementIDs[index] != 0)
            stored[index].pile = dynamic_cast<PilePlayArea*>(game->getPlayElement(elementIDs[index]));
    }
    game->forEachPlayElement([&](PlayElement* element) {
        // This area is left out because it may rightly hold the pile already. restorePile checks
        // its slots itself: if draw deck and discard pile both store id 12, the draw deck takes
        // the pile and holdsPile catches the second claim.
        if (element == this)
            return;
        for (StoredPile& entry : stored)
            entry.heldElsewhere = entry.heldElsewhere || (entry.pile && element->holdsPile(entry.pile));
    });
    return stored;
}

bool PlayerPlayArea::holdsPile(const PilePlayArea* pile) const
{
    // Without the null test, a null argument would match an empty slot.
    return pile && (mDrawDeck.get() == pile || mDiscardPile.get() == pile || mHand.get() == pile);
}

bool PlayerPlayArea::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    int32_t drawDeckID = 0;
    int32_t discardPileID = 0;
    int32_t handID = 0;
    if (!readHeader(stream, version) || !PlayArea::reconstructComponentFromData(stream)
        || !stream.readInt(drawDeckID) || !stream.readInt(discardPileID) || !stream.readInt(handID))
        hv_assert(false);
    const std::array<StoredPile, 3> stored = findStoredPiles({drawDeckID, discardPileID, handID});
    restorePile(mDrawDeck, drawDeckID, stored[0]);
    restorePile(mDiscardPile, discardPileID, stored[1]);
    restorePile(mHand, handID, stored[2]);
    return endReading(stream);
}
