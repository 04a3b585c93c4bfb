/*
 * Sets up a player's seat in a match and works out its tech values. addToGame has to run before
 * setDeck, which fills the play area's draw deck and writes to the holder card. That card is the
 * shared store: race, tech, home planet and reserved tech sit on it as properties or modifiers,
 * and the getters read them from there. Tech values flow from the holder card and the controlled
 * artifact planets through an optional held copy to the display actions of updateTechValues.
 */
#include "rules/game/vxplayer.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/playarea.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxattributemodifier.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/property/vxdeck.h"

#include <QString>

#include <array>

namespace {

constexpr int32_t kGalaxyIDKey = 624;
// The flag of the cards a deck brought into the match.
constexpr int32_t kDeckCardKey = 746;
constexpr int32_t kHasArtifactsKeyword = 20130;
constexpr int32_t kArtifactTechSuppressedKeyword = 20099;
constexpr int32_t kDefaultPlayActionID = 10001;
constexpr int32_t kAddPlayerAction = 102;

// Tech type, the holder card's value and the key the board shows it under,
// in the order life, mind, cyber, entropy, order.
struct TechKind {
    // Matched against an artifact planet's kArtifactTechKey and against the type given to
    // addTechModifier.
    int32_t techType;
    int32_t holderKey;
    int32_t displayKey;
};

// The row index is also the index into the value arrays of getTechValues, countTechValues and
// updateTechValues, so reordering rows means reordering those too. Index 2, for example, is cyber
// in each: type 20004, read from kCyberKey and shown under 24001.
constexpr std::array<TechKind, 5> kTechKinds = {{
    {20002, VXCard::kLifeKey, 24005},
    {20003, VXCard::kMindKey, 24004},
    {20004, VXCard::kCyberKey, 24001},
    {20005, VXCard::kEntropyKey, 24002},
    {20006, VXCard::kOrderKey, 24000},
}};

constexpr int32_t kReservedKeys[] = {VXCard::kReservedOrderKey, VXCard::kReservedLifeKey, VXCard::kReservedMindKey,
                                     VXCard::kReservedCyberKey, VXCard::kReservedEntropyKey};

} // namespace

Card* VXPlayer::makeHolderCard() const
{
    return new VXCard;
}

bool VXPlayer::addToGame(Game* game)
{
    // The platform's part titles the holder card and makes the play area.
    Player::addToGame(game);
    Card* holder = getHolderCard();
    // The neutral flag is read here once, so setNeutralPlayer must be called before addToGame for
    // the seat to get the neutral archetype.
    holder->setArchetypeID(mNeutral ? kNeutralHolderArchetypeID : kHolderArchetypeID);
    holder->setInPlay(true);
    const auto* vxGame = dynamic_cast<VXGame*>(game);
    holder->setProperty(kGalaxyIDKey, integerValueOf(vxGame ? vxGame->getGalaxyID() : 0));
    // The holder card is its own controller. Control is expressed as the element id of a holder
    // card, not as a player id, and countTechValues relies on this when it compares a planet's
    // controller with the holder.
    holder->setProperty(VXCard::kControllerKey, integerValueOf(holder->getElementID()));
    holder->setProperty(Card::kCardTypeKey, integerValueOf(VXCard::kPlayerCardType));
    auto* limbo = new PlayArea;
    limbo->setPlayerID(getPlayerID());
    limbo->addToGame(game);
    // Kept as an element id instead of a pointer, so that it can be archived and looked up again
    // after a restore.
    mDeploymentLimbo = limbo->getElementID();
    return true;
}

PlayArea* VXPlayer::getDeploymentLimbo() const
{
    Game* game = getGame();
    // An id of 0 means that no limbo pile has been made yet; an element of another kind also gives
    // null through the cast.
    return game && mDeploymentLimbo != 0 ? dynamic_cast<PlayArea*>(game->getPlayElement(mDeploymentLimbo)) : nullptr;
}

bool VXPlayer::setDeck(Deck* deck)
{
    // A seat takes one deck only: with a deck id already present, the call returns before any card
    // is made.
    if (!getDeckID().empty())
        return false;
    hv_assert_quoted(deck, "deck");
    Player::setDeck(deck);
    Game* game = getGame();
    game->log("setting up deck for player %d", getPlayerID());
    const Deck::CardPairs& cards = deck->getCards();
    game->log("got PropertyInstances: %d", static_cast<int32_t>(cards.size()));
    PilePlayArea* drawDeck = getPlayArea()->getDrawDeck();
    ValueData deckCard;
    deckCard.setBoolean(true);
    for (const auto& [archetypeID, instance] : cards) {
        auto* card = new VXCard;
        card->addCardToGameForPlayer(game, getPlayerID());
        // Outside server mode the card stays without its archetype, but it is still created and
        // moved, so each seat makes the same number of elements in the same order.
        if (game->isServerMode())
            card->setArchetypeID(archetypeID);
        card->moveTo(drawDeck, kPlayAreaContainmentType);
        card->setProperty(kDeckCardKey, deckCard);
    }
    drawDeck->shuffle();
    game->log("done setting up deck for player %d", getPlayerID());
    const auto* gameDeck = dynamic_cast<const VXDeck*>(deck);
    // A deck that is no VXDeck gives race 0, the same answer getRace gives when the property is
    // absent.
    getHolderCard()->setProperty(kRaceKey, integerValueOf(gameDeck ? gameDeck->getRace() : 0));
    auto* shown = new DisplayAction(kAddPlayerAction);
    shown->addArg(game->getGameID());
    shown->addArg(getHolderCard()->getElementID());
    shown->addArg(getPlayerID());
    shown->addArg(getName());
    shown->addArg(raceText(deck));
    game->queueDisplayAction(shown);
    return true;
}

std::string VXPlayer::raceText(const Deck* deck) const
{
    // The fallback word, kept when the deck is no VXDeck, its racial card has no archetype, or the
    // title is missing or not a string.
    std::string text = "android";
    const auto* gameDeck = dynamic_cast<const VXDeck*>(deck);
    const Archetype* racialCard =
        gameDeck ? ArchetypeDB::instance().getArchetype(gameDeck->getRaceCardArchetypeID()) : nullptr;
    ValueData title;
    if (racialCard && racialCard->getProperty(Card::kTitleKey, title) && title.isStringValue())
        text = title.getValueAsString();
    // QString lowers letters beyond ASCII too, which a bytewise conversion of the UTF-8 text would
    // not.
    return QString::fromStdString(text).toLower().toStdString();
}

int32_t VXPlayer::getRace() const
{
    ValueData race;
    if (!getHolderCardProperty(kRaceKey, race))
        return 0;
    hv_assert_quoted(race.isIntegerValue(), "mTypeID == kIntegerTypeID");
    return race.getValueAsInteger();
}

// Standard units

int32_t VXPlayer::getStandardArchetypeID(int32_t unitClass, int32_t race) const
{
    constexpr int32_t kStandardKeyword = 20080;
    constexpr int32_t kClassKey = 105;
    // The public getters default to race 0, which is replaced here by the race setDeck stored on
    // the holder card.
    if (race == 0)
        race = getRace();
    ArchetypeDB& store = ArchetypeDB::instance();
    std::vector<Archetype*> standard;
    std::vector<Archetype*> ofClass;
    std::vector<Archetype*> finalList;
    const ValueData keyword = integerValueOf(kStandardKeyword);
    const ValueData classValue = integerValueOf(unitClass);
    const ValueData raceValue = integerValueOf(race);
    // Three narrowing passes: keyword, then class, then race. getScoutArchetypeID(), for example,
    // keeps the archetypes with keyword 20080, of those the ones of class 20031, and of those the
    // ones of the player's race. When several remain, the first in the store's order wins.
    store.findByProperty(Card::kKeywordsKey, &keyword, standard);
    store.filterByProperty(kClassKey, &classValue, standard, ofClass);
    store.filterByProperty(kRaceKey, &raceValue, ofClass, finalList);
    hv_assert_quoted(!finalList.empty(), "finalList.size() > 0");
    return finalList.front()->getArchetypeID();
}

// Tech values

void VXPlayer::getTechValues(int32_t& life, int32_t& mind, int32_t& cyber, int32_t& entropy, int32_t& order)
{
    const int32_t counter = getGame()->getChangeCounter();
    // The held copy counts only while holding is on and the counter still equals the one it was
    // stored with. Stored at counter 40, it answers every call at 40; once addTechModifier has
    // moved the counter, the next call counts again and replaces it.
    if (mTechValuesHeld && mHeldTechValues && mHeldTechValues->first == counter) {
        const std::array<int32_t, 5>& held = mHeldTechValues->second;
        life = held[0];
        mind = held[1];
        cyber = held[2];
        entropy = held[3];
        order = held[4];
        return;
    }
    countTechValues(life, mind, cyber, entropy, order);
    if (mTechValuesHeld)
        mHeldTechValues = {counter, {life, mind, cyber, entropy, order}};
}

void VXPlayer::holdTechValues(bool held)
{
    mTechValuesHeld = held;
    // Dropped on switching either way, so a new hold starts with a fresh count even if the counter
    // has not moved since the last one.
    mHeldTechValues.reset();
}

void VXPlayer::countTechValues(int32_t& life, int32_t& mind, int32_t& cyber, int32_t& entropy, int32_t& order)
{
    Card* holder = getHolderCard();
    // Pointers to the five results, so that the loops below can write them by kTechKinds index.
    std::array<int32_t*, 5> values = {&life, &mind, &cyber, &entropy, &order};
    for (size_t index = 0; index < kTechKinds.size(); ++index)
        *values[index] = holder->getAttributeValue(kTechKinds[index].holderKey, nullptr);
    Game* game = getGame();
    game->log("base getTechValues: life: %d, mind: %d, cyber: %d, entropy: %d, order:%d", life, mind, cyber, entropy,
              order);
    EvaluationEnvironment environment;
    environment.setGame(game);
    environment.setPlayer(this);
    CardList artifactPlanets;
    game->findAllCardsWithProperty(Card::kKeywordsKey, integerValueOf(kHasArtifactsKeyword), artifactPlanets,
                                   &environment);
    for (Card* planet : artifactPlanets) {
        const int32_t controller = planet->getAttributeValue(VXCard::kControllerKey, &environment);
        const int32_t tech = planet->getAttributeValue(VXCard::kArtifactTechKey, &environment);
        // Controller 0 is an uncontrolled planet and tech 0 one without a tech; both are skipped,
        // as are planets controlled by another holder card.
        if (controller == 0 || tech == 0 || controller != holder->getElementID())
            continue;
        // Suppression is tested after control, so the log line appears only for this player's own
        // planets.
        if (planet->hasKeyword(kArtifactTechSuppressedKeyword)) {
            game->log("artifact planet has suppressed tech keyword");
            continue;
        }
        game->log("matched artifact planet: %d", planet->getElementID());
        for (size_t index = 0; index < kTechKinds.size(); ++index) {
            // Each matching planet adds exactly one, and a tech outside the table adds nothing.
            // With a holder cyber value of 2 and two controlled planets of tech 20004, one of them
            // suppressed, cyber ends at 3.
            if (kTechKinds[index].techType == tech)
                ++*values[index];
        }
    }
    game->log("getTechValues: life: %d, mind: %d, cyber: %d, entropy: %d, order:%d", life, mind, cyber, entropy,
              order);
}

void VXPlayer::updateTechValues()
{
    std::array<int32_t, 5> values{};
    // Reads through getTechValues, so a held copy is shown if one is current.
    getTechValues(values[0], values[1], values[2], values[3], values[4]);
    Game* game = getGame();
    for (size_t index = 0; index < kTechKinds.size(); ++index) {
        auto* shown = new DisplayAction(kPlayerAttributeAction);
        shown->addArg(game->getGameID());
        shown->addArg(getPlayerID());
        shown->addArg(kTechKinds[index].displayKey);
        shown->addArg(values[index]);
        game->queueDisplayAction(shown);
    }
    clearReservedTech();
}

void VXPlayer::clearReservedTech()
{
    for (int32_t key : kReservedKeys)
        getHolderCard()->setProperty(key, integerValueOf(0));
}

void VXPlayer::addTechModifier(int32_t techType, int32_t amount)
{
    // Stays 0 when no row matches, which the check below takes as no tech.
    int32_t key = 0;
    for (const TechKind& kind : kTechKinds) {
        if (kind.techType == techType)
            key = kind.holderKey;
    }
    // A research list answered with no tech (an empty list's 0) adds none:
    // an inert modifier of key 0 would be a new play element on one seat
    // only, and the seats would number their elements differently.
    if (key == 0)
        return;
    installHolderModifier(key, amount);
    // Moves the counter so that held tech values are counted again with the new modifier.
    getGame()->incrementChangeCounter();
}

void VXPlayer::setHomePlanet(int32_t planetID)
{
    getGame()->log("Player %d, homeworld: %d", getPlayerID(), planetID);
    installHolderModifier(VXCard::kHomePlanetKey, planetID);
}

// Shared by tech gains and the home planet. The environment names the holder as origin card and
// the default play action as current action, since no particular card play stands behind the
// change. The modifier is set up completely before the holder receives it.
void VXPlayer::installHolderModifier(int32_t key, int32_t amount)
{
    Game* game = getGame();
    Card* holder = getHolderCard();
    auto* modifier = new VXAttributeModifier;
    modifier->setGame(game);
    modifier->setModifierType(kStaticAttributeModifierType);
    Action* defaultAction = ActionDB::instance().getAction(kDefaultPlayActionID);
    EvaluationEnvironment environment;
    environment.setGame(game);
    environment.setOriginCard(holder);
    environment.setPlayer(this);
    environment.setCurrentAction(defaultAction);
    const ValueData value = integerValueOf(amount);
    modifier->setup(holder, defaultAction, key, &value, nullptr, &environment);
    holder->addModifier(key, modifier, &environment);
}

int32_t VXPlayer::getHomePlanetID() const
{
    Card* holder = getHolderCard();
    return holder ? holder->getAttributeValue(VXCard::kHomePlanetKey, nullptr) : 0;
}

PlayElement* VXPlayer::getHomePlanet() const
{
    return getGame()->getPlayElement(getHomePlanetID());
}

// Archive

BinaryStream& VXPlayer::convertComponentToData(BinaryStream& stream) const
{
    // The fields must be written in the order reconstructComponentFromData reads them. The held
    // tech values are left out, as they can be counted again.
    writeHeader(stream);
    Player::convertComponentToData(stream);
    stream.writeInt(mNeutral ? 1 : 0);
    stream.writeInt(mHomeworld);
    stream.writeInt(mDeploymentLimbo);
    return endWriting(stream);
}

bool VXPlayer::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(Player::reconstructComponentFromData(stream));
    int32_t neutral = 0;
    // The reads stop at the first failure. The flag travels as an integer and is turned into
    // mNeutral only after all three have succeeded.
    hv_require_read(stream.readInt(neutral) && stream.readInt(mHomeworld) && stream.readInt(mDeploymentLimbo));
    mNeutral = neutral != 0;
    return endReading(stream);
}
