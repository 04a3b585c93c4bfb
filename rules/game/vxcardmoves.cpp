/*
 * Moves cards between places and tells the display what changed. A move first notes the old parent
 * and the owner's piles, then strips a card that leaves play of its state, puts the card in its
 * new place, and only then posts pile counts and child changes, so that these reflect the finished
 * move. Attaching a card announces its change of parent in the same way. Property changes become
 * special notices for a few keys and otherwise go on to Card.
 */
#include "rules/game/vxcard.h"

#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"

namespace {

// The generic move appends the card to the destination's cards.
constexpr int32_t kAppendMoveMode = 2;

constexpr int32_t kLeftHandAction = 98;
constexpr int32_t kEnteredHandAction = 99;
constexpr int32_t kEntityPropertiesAction = 100;
constexpr int32_t kEntityShownAction = 20004;
constexpr int32_t kEntityLeftBoardAction = 20005;
constexpr int32_t kBuildPointsAction = 20020;
constexpr int32_t kArtifactTechAction = 20027;
constexpr int32_t kLeftBattleAction = 20046;
constexpr int32_t kModificationsAction = 20057;
constexpr int32_t kChildAddedAction = 20067;
constexpr int32_t kChildRemovedAction = 20068;

// Property keys, not notice types. The three pile counts and the ditched count travel as the key
// argument of a kPlayerAttributeAction notice.
constexpr int32_t kHandCountKey = 757;
constexpr int32_t kDrawDeckCountKey = 4083;
constexpr int32_t kDiscardCountKey = 24003;
constexpr int32_t kCardsDitchedKey = 20745;
constexpr int32_t kInBattleKey = 20708;
constexpr int32_t kPlaySequenceKey = 20755;

// The properties of a card that the board shows, in the order sent.
constexpr int32_t kShownPropertyKeys[] = {
    Card::kTitleKey,           Card::kReplacementNameKey,  VXCard::kShieldsCurrentKey, VXCard::kShieldsMaxKey,
    VXCard::kHullCurrentKey,   VXCard::kHullMaxKey,        VXCard::kBeamKey,           VXCard::kBeamFireRateKey,
    VXCard::kMissileKey,       VXCard::kMissileFireRateKey, VXCard::kTorpedoKey,       VXCard::kTorpedoFireRateKey,
    VXCard::kCannonKey,        VXCard::kCannonFireRateKey, VXCard::kLeadershipKey,     VXCard::kInfluenceKey,
    20705,                     Card::kKeywordsKey};

} // namespace

// Puts the game id first and the given integers after it, in order. Notices that carry a boolean,
// a list or a property set cannot use this and are built by hand further down.
void VXCard::queueNotice(int32_t type, std::initializer_list<int32_t> arguments) const
{
    Game* game = getGame();
    auto* notice = new DisplayAction(type);
    notice->addArg(game->getGameID());
    for (int32_t argument : arguments)
        notice->addArg(argument);
    game->queueDisplayAction(notice);
}

// The destination must not be null, as its id is logged straight away. The old parent is noted
// here because the steps after the move still compare against it, when getContainingElement
// already gives the new place.
bool VXCard::moveHook(PlayElement* destination, int32_t mode)
{
    VXGame* game = getVXGame();
    PlayElement* oldParent = getContainingElement();
    auto* destinationCard = dynamic_cast<VXCard*>(destination);
    game->log("moveToCardPosition card: %d, dest: %d", getElementID(), destination->getElementID());
    const Player* local = game->getPlayer(game->getMyPlayerID());
    const Player* owner = getPlayer();
    const bool ditch = destination == game->getBlackHole() && destination;
    if (ditch)
        game->log("Card is being ditched.");
    PlayElement* localHand = local && local->getPlayArea() ? local->getPlayArea()->getHand() : nullptr;
    if (local)
        game->log("myHandPile: %d", localHand ? localHand->getElementID() : 0);
    const PlayerPlayArea* ownerArea = owner ? owner->getPlayArea() : nullptr;
    PlayElement* ownerHand = ownerArea ? ownerArea->getHand() : nullptr;
    PlayElement* ownerDiscard = ownerArea ? ownerArea->getDiscardPile() : nullptr;
    PlayElement* ownerDeck = ownerArea ? ownerArea->getDrawDeck() : nullptr;
    const auto* ownerSeat = dynamic_cast<const VXPlayer*>(owner);
    PlayElement* ownerLimbo = ownerSeat ? ownerSeat->getDeploymentLimbo() : nullptr;
    if (owner)
        game->log("limboPile: %d, discardPile: %d", ownerLimbo ? ownerLimbo->getElementID() : 0,
                  ownerDiscard ? ownerDiscard->getElementID() : 0);
    if (oldParent)
        game->log("parent: %d", oldParent->getElementID());

    if (oldParent && oldParent == localHand) {
        game->log("removing card from hand.");
        queueNotice(kLeftHandAction, {getElementID()});
    }
    const bool entity = isCardType(kEntityType);
    if (entity && !ditch) {
        // The old parent is tested for null first, since the limbo and hand pointers can be null
        // too: a card without a parent would otherwise match a pile that does not exist.
        if (oldParent && (oldParent == ownerLimbo || oldParent == ownerHand)) {
            game->log("adding entity to display.");
            queueNotice(kEntityShownAction, {getElementID()});
            postEntityProperties();
        }
        // Only an entity that has no fleet property yet joins one. A neutral entity is entered
        // under the neutral player's id instead of its own player's, and joins no fleet when the
        // game has no neutral player.
        if (destinationCard && !hasProperty(kFleetKey)) {
            game->log("adding entity to fleet");
            if (!hasKeyword(kNeutralKeyword))
                game->addEntityToFleet(this, destinationCard, getPlayerID());
            else if (const Player* neutral = game->getNeutralPlayer())
                game->addEntityToFleet(this, destinationCard, neutral->getPlayerID());
        }
    }
    // Only the black hole and the owner's own discard pile, hand and deck count as leaving play.
    // Deployment limbo does not, so a card sent there keeps its modifiers.
    const bool leavesPlay =
        ditch || (destination && (destination == ownerDiscard || destination == ownerHand || destination == ownerDeck));
    if (leavesPlay) {
        game->log("DISCARDING: %d", getElementID());
        // The battle value is read before the modifiers and effects are removed below.
        if (getAttributeValue(kInBattleKey, nullptr) == 1)
            queueNotice(kLeftBattleAction, {getElementID()});
        setInPlay(false);
        releaseContainedCards();
        removeAllModifiers();
        game->removeCardEffects(this);
    }
    // Narrower than leavesPlay: an entity returned to the hand or the deck gets no notice here of
    // having left the board.
    if (entity && (ditch || destination == ownerDiscard)) {
        game->removeEntityFromFleets(this);
        queueNotice(kEntityLeftBoardAction, {getElementID()});
    }

    // A unit joining a fleet on a lane has been put onto its own player's
    // travel group already; it stays there.
    const bool placedByFleet = entity && getContainingElement() != oldParent && !leavesPlay;
    if (!placedByFleet)
        moveTo(destination, kPlayAreaContainmentType);
    // Any mode but the append one means the front. The card has just been placed by moveTo, so it
    // is taken out and put back in first position.
    if (!placedByFleet && mode != kAppendMoveMode) {
        destination->removeContainedElement(this, kPlayAreaContainmentType);
        destination->addContainedElementAtFront(this, kPlayAreaContainmentType);
    }

    // A server that is not also a standalone game skips this notice. The hand must exist and
    // belong to the local player, whoever owns the card.
    if ((!game->isServerMode() || game->isStandaloneGame()) && localHand && destination == localHand)
        queueNotice(kEnteredHandAction, {getElementID()});
    if (owner)
        postPileCounters(owner, oldParent, destination, ditch);
    if (isCardType(kModificationType) || isCardType(kMarkerType)) {
        if (destinationCard)
            queueNotice(kChildAddedAction, {destination->getElementID(), VXCard::kChildrenKey, getElementID()});
        if (dynamic_cast<VXCard*>(oldParent))
            queueNotice(kChildRemovedAction, {oldParent->getElementID(), VXCard::kChildrenKey, getElementID()});
    }
    if (leavesPlay)
        resetModifiersAndUses();
    return true;
}

void VXCard::postPileCounter(const Player* owner, int32_t key, int32_t count) const
{
    queueNotice(kPlayerAttributeAction, {owner->getPlayerID(), key, count});
}

// Must run after the move, as it counts the piles as they stand. Discarding one card from a hand
// of five posts a hand count of 4 and a new discard count, while the deck, being neither source
// nor destination, is not posted. The ditched count does not depend on the owner having a play
// area.
void VXCard::postPileCounters(const Player* owner, PlayElement* oldParent, PlayElement* destination, bool ditch) const
{
    if (const PlayerPlayArea* area = owner->getPlayArea()) {
        PilePlayArea* hand = area->getHand();
        if (hand && (destination == hand || oldParent == hand))
            postPileCounter(owner, kHandCountKey, hand->countAllCards());
        PilePlayArea* deck = area->getDrawDeck();
        if (deck && (destination == deck || oldParent == deck))
            postPileCounter(owner, kDrawDeckCountKey, deck->countAllCards());
        // The discard pile's count is that of the cards the deck brought
        // (flag 746), the count the match posts when it shows its players:
        // counted by the pile's own size, it added every unit built and
        // destroyed in the match, each battle's damage and the fleets gone,
        // and "Cards Discarded" read 35 after 13 cards played.
        PilePlayArea* discard = area->getDiscardPile();
        if (discard && (destination == discard || oldParent == discard))
            postPileCounter(owner, kDiscardCountKey, discard->countFlaggedCards());
    }
    if (!ditch)
        return;
    postPileCounter(owner, kCardsDitchedKey, getVXGame()->countDitchedCards(owner->getPlayerID()));
}

// The old parent is read before Card::attachTo, which can change the containing element. If that
// call fails, no notice goes out. Both the new and the former host get a modifications notice, but
// the child notices are only for modification and marker cards.
bool VXCard::attachTo(PlayElement* host)
{
    auto* oldParent = dynamic_cast<VXCard*>(getContainingElement());
    auto* hostCard = dynamic_cast<VXCard*>(host);
    if (!Card::attachTo(host))
        return false;
    const bool child = isCardType(kModificationType) || isCardType(kMarkerType);
    if (hostCard) {
        queueNotice(kModificationsAction, {hostCard->getElementID()});
        if (child)
            queueNotice(kChildAddedAction, {hostCard->getElementID(), VXCard::kChildrenKey, getElementID()});
    }
    if (oldParent) {
        queueNotice(kModificationsAction, {oldParent->getElementID()});
        if (child)
            queueNotice(kChildRemovedAction, {oldParent->getElementID(), VXCard::kChildrenKey, getElementID()});
    }
    return true;
}

// A ship starts with full hull and shields: a maximum hull of 4 sets the current hull to 4. Where
// a maximum cannot be read, the current value stays as it was. These values and the play sequence
// are set before Card::enterPlay runs, so it already finds them.
bool VXCard::enterPlay(EvaluationEnvironment* environment)
{
    if (isCardType(kShipType)) {
        ValueData value;
        if (getProperty(kHullMaxKey, value))
            setProperty(kHullCurrentKey, value);
        if (getProperty(kShieldsMaxKey, value))
            setProperty(kShieldsCurrentKey, value);
    }
    setProperty(kPlaySequenceKey, integerValueOf(getVXGame()->nextPlaySequence()));
    return Card::enterPlay(environment);
}

// Without a game, or on a server that is not standalone, nothing is posted and Card's version is
// not called either. The special keys return after their own notice, so the general one is not
// sent as well; a value that is not an integer skips them.
void VXCard::notifyPropertyChanged(int32_t key, const ValueData& value, bool flag)
{
    Game* game = getGame();
    if (!game || (game->isServerMode() && !game->isStandaloneGame()))
        return;
    // A holder card's count of the cards ditched this turn shares its key
    // with the board's count of the player's cards in the black hole (103
    // on each ditch): posted as an element's property it landed on the
    // player's panel too, which then showed this turn's ditches, "Cards
    // Ditched 1" with two cards in the black hole.
    if (key == kCardsDitchedKey && isPlayerCard())
        return;
    // The controller is asked for only where it is shown: a change of the
    // Controller attribute itself, posted while that attribute is worked out,
    // asked for it again and again until the stack overflowed.
    const auto localControl = [this, game] { return getControllerPlayerID() == game->getMyPlayerID(); };
    if (value.isIntegerValue()) {
        const int32_t number = value.getValueAsInteger();
        // Planning points of a card that someone else controls fail this test and fall through to
        // Card's general notice. Plain build points are announced for any controller, but the last
        // argument can be true only for the local one.
        if (key == VXCard::kBuildPointsKey || (key == VXCard::kPlanningBuildPointsKey && localControl())) {
            auto* notice = new DisplayAction(kBuildPointsAction);
            notice->addArg(game->getGameID());
            notice->addArg(getElementID());
            notice->addArg(number);
            notice->addArg(localControl() && canBuildAny(number));
            game->queueDisplayAction(notice);
            return;
        }
        if (key == kPowerKey) {
            queueNotice(kPlayerAttributeAction, {getPlayerID(), kPowerKey, number});
            return;
        }
        if (key == VXCard::kArtifactTechKey) {
            auto* notice = new DisplayAction(kArtifactTechAction);
            notice->addArg(game->getGameID());
            notice->addArg(getElementID());
            notice->addArg(IntegerList{number});
            game->queueDisplayAction(notice);
            return;
        }
    }
    Card::notifyPropertyChanged(key, value, flag);
}

// Sends the display a snapshot of an entity that moveHook has just announced. Properties the card
// does not have are left out, and so is the child list when it is empty. Cards of entity type held
// inside this one are not listed as children. With nothing to show, no notice is queued.
void VXCard::postEntityProperties()
{
    PropertySet shown;
    for (int32_t key : kShownPropertyKeys) {
        ValueData value;
        if (hasProperty(key) && getProperty(key, value))
            shown.setProperty(key, value);
    }
    CardList held;
    collectAllCards(held);
    IntegerList children;
    for (Card* card : held) {
        if (card != this && !card->isCardType(kEntityType))
            children.push_back(card->getElementID());
    }
    if (!children.empty()) {
        ValueData childIDs;
        // Makes the value an integer list first, so that the assignment on the next line has a
        // list to write into.
        childIDs.ensureIntegerList();
        childIDs.getValueAsIntegerList() = children;
        shown.setProperty(VXCard::kChildrenKey, childIDs);
    }
    if (shown.getNumProperties() == 0)
        return;
    auto* notice = new DisplayAction(kEntityPropertiesAction);
    notice->addArg(getGame()->getGameID());
    notice->addArg(getElementID());
    notice->addArg(shown);
    getGame()->queueDisplayAction(notice);
}
