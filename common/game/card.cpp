/*
 * Answers property questions for a card, from its own set first and then from its definition, and
 * ties the card to that definition and to a match. setArchetypeID sets the mArchetype pointer that
 * the look-ups and card-type queries depend on, and installs the actions that come with it;
 * clearArchetype undoes the binding. Player cards, recognised by isPlayerCard, are treated apart
 * in getPropertyPointer and getSet.
 */
#include "common/game/card.h"

#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/property/action.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// vsnprintf cuts a longer line to 4999 characters and the terminating null.
constexpr size_t kCardLogLineSize = 5000;
// The kinds of borrowed definitions that binding to a definition registers.
constexpr int32_t kBoundActionArchetypeKinds[] = {2, 3, 4};

} // namespace

// Property look-up

bool Card::getProperty(int32_t key, ValueData& value) const
{
    if (!mArchetype)
        return false;
    if (HasProperties::getProperty(key, value))
        return true;
    const Game* game = getGame();
    return mArchetype->getPropertyForAccount(key, value, getOwnerAccountID(), game ? game->getLeagueID() : 0);
}

bool Card::getPropertyPointer(int32_t key, ValueData*& value) const
{
    const bool playerCard = isPlayerCard();
    if (!playerCard)
        hv_assert(mArchetype);
    if (HasProperties::getPropertyPointer(key, value))
        return true;
    // The assertion above lets a player card pass without a definition, so it must return before
    // mArchetype is dereferenced.
    if (playerCard)
        return false;
    // This reads the format-specific data directly, so the owner's account and the league, which
    // getProperty passes on, play no part here.
    const FormatSpecificData* data = mArchetype->getFormatSpecificData();
    if (!data) {
        logError("Couldn't get FSD for card %d, %d", getElementID(), mArchetypeID);
        return false;
    }
    return data->getPropertyPointer(key, value);
}

bool Card::setProperty(int32_t key, const ValueData& value)
{
    const bool stored = HasProperties::setProperty(key, value);
    if (stored)
        notifyPropertyChanged(key, value, true);
    return stored;
}

bool Card::hasProperty(int32_t key) const
{
    // The card's own set is asked before the definition is tested, so a card without a definition
    // still answers true for a key it carries, where getProperty answers false.
    if (HasProperties::hasProperty(key))
        return true;
    if (!mArchetype)
        return false;
    const FormatSpecificData* fsd = mArchetype->getFormatSpecificData();
    hv_assert(fsd);
    return fsd->hasProperty(key);
}

void Card::collectAllCards(CardList& cards)
{
    cards.push_back(this);
    PlayElement::collectAllCards(cards);
}

// Entering a match

bool Card::addCardToGame(Game* game, int32_t playerID, int32_t elementID)
{
    // The element id is given, so the card registers itself under it; addCardToGameForPlayer
    // leaves that to addToGame.
    setPlayerID(playerID);
    setGame(game);
    setElementID(elementID);
    game->setPlayElement(elementID, this);
    game->log("element %d added succsessfully to player %d\n", elementID, playerID);
    setGameID(game->getGameID());
    return true;
}

bool Card::addCardToGameForPlayer(Game* game, int32_t playerID)
{
    setPlayerID(playerID);
    addToGame(game);
    return true;
}

// Binding to a definition

void Card::setArchetypeID(int32_t archetypeID)
{
    mArchetypeID = archetypeID;
    mArchetype = ArchetypeDB::instance().getArchetype(archetypeID);
    if (!mArchetype) {
        // This also resets the id stored above, so an unknown id ends as 0.
        clearArchetype();
        return;
    }
    // A definition without format-specific data has neither actions of its
    // own nor borrowed kinds; its dynamic actions are installed all the same.
    if (FormatSpecificData* data = mArchetype->getFormatSpecificData()) {
        for (Action* action : data->getActions()) {
            if (action)
                installAction(action->getEvent(), action->getPhase(), this, action, getElementID());
        }
        for (int32_t kind : kBoundActionArchetypeKinds)
            addActionArchetypes(data, kind);
    }
    installDynamicActions();
}

void Card::clearArchetype()
{
    mArchetypeID = 0;
    mArchetype = nullptr;
    // The actions kept are those of action type 5, by the table's one rule,
    // whatever event they answer; an action that answers event 5 but is of
    // another type goes.
    clearInstalledActionsOfCard(this);
    // The map holds plain pointers, so clearing it deletes no definition.
    mActionArchetypes.clear();
}

int32_t Card::getDisplayStyle() const
{
    const Archetype* arch = mArchetype;
    hv_assert(arch);
    return arch->getDisplayStyle();
}

// Card types and sets

ValueData* Card::getCardTypeValue() const
{
    ValueData* value = nullptr;
    // The definition is tested first because getPropertyPointer asserts one for any card but a
    // player card.
    if (mArchetype && getPropertyPointer(kCardTypeKey, value))
        return value;
    return nullptr;
}

bool Card::matchesCardType(int32_t type, const ValueData* cardTypeValue) const
{
    return cardTypeValue && cardTypeValue->isIntegerValue() && cardTypeValue->containsInteger(type);
}

bool Card::isCardType(int32_t type) const
{
    const ValueData* cardTypeValue = getCardTypeValue();
    return cardTypeValue && matchesCardType(type, cardTypeValue);
}

int32_t Card::getSet() const
{
    if (isPlayerCard())
        return 0;
    ValueData set;
    getProperty(kSetKey, set);
    set.ensureInteger(0);
    return set.getValueAsInteger();
}

bool Card::isPlayerCard() const
{
    if (getPlayerID() == 0)
        return false;
    // The player id alone is not enough, since other cards can carry it too; only the player's
    // holder card itself matches.
    const Player* player = getPlayer();
    return player && player->getHolderCard() == this;
}

// Pairs

void Card::addPair(int32_t first, int32_t second)
{
    mPairList.emplace_back(first, second);
}

void Card::removePair(int32_t first, int32_t second)
{
    // One occurrence is erased: addPair keeps duplicates, so (1, 2) added twice is still listed
    // once after this. An absent pair changes nothing.
    const auto found = std::find(mPairList.begin(), mPairList.end(), std::make_pair(first, second));
    if (found != mPairList.end())
        mPairList.erase(found);
}

// Helpers

void Card::prepareEnvironment(EvaluationEnvironment& environment) const
{
    environment.setGame(getGame());
    environment.setOriginCard(this);
    environment.setPlayer(getPlayer());
}

void Card::logToGame(const char* format, ...) const
{
    // Besides saving the formatting, this test guarantees a game, so getGame() is used below
    // without another check.
    if (!isTracing())
        return;
    char line[kCardLogLineSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // The finished line is passed as an argument, so a percent sign in it is not read as a format
    // again.
    getGame()->log("%s", line);
}

bool Card::isTracing() const
{
    const Game* game = getGame();
    return game && game->isLoggingEnabled() && game->isGeneralLogEnabled();
}

bool Card::isGameTextSuppressed() const
{
    // Without a game the text counts as not suppressed.
    const Game* game = getGame();
    return game && game->isGameTextSuppressed(this);
}

int32_t Card::getOwnerAccountID() const
{
    const Player* player = getPlayer();
    return player ? player->getAccountID() : 0;
}
