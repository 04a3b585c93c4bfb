/*
 * Links game elements into a tree: an element points to its container and keeps lists of contained
 * elements by containment type, and card searches walk down those lists. moveTo updates both sides
 * of a link, while the add and remove methods change the container's list alone. An element enters
 * the game's registry through one of the two addToGame forms and leaves it on destruction.
 * Suppress effects are an integer list held in one property. Archives store element ids instead of
 * pointers, so reading needs the game and the referenced elements in place first.
 */
#include "common/game/playelement.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/propertyset.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/game.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr size_t kPlayElementLogLineSize = 5000;

// The contained elements as archived: element ids by containment type.
using ContainedElementIDs = std::map<int32_t, std::vector<int32_t>>;

} // namespace

// The containers must still exist at this point, or detach must have been called before. Elements
// held by this one are not deleted here.
PlayElement::~PlayElement()
{
    removeFromGame();
}

// Adds nothing for the element itself; it passes the request to the contained elements and appends
// what they report to the caller's list.
void PlayElement::collectAllCards(CardList& cards)
{
    for (auto& [containmentType, elements] : mContainedElements) {
        for (PlayElement* element : elements)
            element->collectAllCards(cards);
    }
}

int32_t PlayElement::countAllCards()
{
    CardList cards;
    collectAllCards(cards);
    return static_cast<int32_t>(cards.size());
}

// Looks one level down only, so cards held by a contained element are left out, unlike in
// collectAllCards.
void PlayElement::collectContainedCards(CardList& cards)
{
    for (auto& [containmentType, elements] : mContainedElements) {
        for (PlayElement* element : elements) {
            if (auto* card = dynamic_cast<Card*>(element))
                cards.push_back(card);
        }
    }
}

int32_t PlayElement::getElementIDBase() const
{
    return mPlayerID * kElementIDsPerPlayer;
}

// The player id selects both the counter and the offset, so it must be set before the element is
// added. For player 0 the offset is 0 and the id equals the counter's number.
int32_t PlayElement::newElementID(Game* game)
{
    return game->nextElementNumber(mPlayerID) + getElementIDBase();
}

bool PlayElement::addToGame(Game* game)
{
    mGame = game;
    mElementID = newElementID(game);
    game->addPlayElement(mElementID, this);
    mGameID = game->getGameID();
    return true;
}

// The caller fixes the id, so no number is drawn from the game's counter and the player id has no
// influence on it.
bool PlayElement::addToGameWithID(Game* game, int32_t elementID)
{
    mGame = game;
    mElementID = elementID;
    game->setPlayElement(mElementID, this);
    mGameID = game->getGameID();
    return true;
}

// An element whose id the game refused leaves the element registered under
// that id in place.
void PlayElement::removeFromGame()
{
    if (mGame && mGame->isRegisteredElement(mElementID, this))
        mGame->removePlayElement(mElementID);
    if (mContainingElement)
        mContainingElement->removeContainedElementFromAll(this);
    for (PlayElement* container : mExtraContainers)
        container->removeContainedElementFromAll(this);
}

// Forgets the containers without touching their lists, so a later removeFromGame no longer reaches
// them. The registration with the game stays.
void PlayElement::detach()
{
    mContainingElement = nullptr;
    mExtraContainers.clear();
}

Player* PlayElement::getPlayer() const
{
    return mGame ? mGame->getPlayer(mPlayerID) : nullptr;
}

PlayElementList& PlayElement::getContainedElements(int32_t containmentType)
{
    // Indexing creates an empty list for a type not used before, so the reference is valid even
    // then. Changes made through it do not update the elements' container pointers.
    return mContainedElements[containmentType];
}

// Only this side of the link is written; the element's own container pointer stays as it was.
// Adding an element twice gives it two places.
void PlayElement::addContainedElement(PlayElement* element, int32_t containmentType)
{
    mContainedElements[containmentType].push_back(element);
}

void PlayElement::addContainedElementAtFront(PlayElement* element, int32_t containmentType)
{
    PlayElementList& elements = mContainedElements[containmentType];
    elements.insert(elements.begin(), element);
}

void PlayElement::removeContainedElement(PlayElement* element, int32_t containmentType)
{
    // Using find avoids creating an empty list for an unused type. Only the first occurrence is
    // erased below, and an absent element is ignored.
    const auto found = mContainedElements.find(containmentType);
    if (found == mContainedElements.end())
        return;
    PlayElementList& elements = found->second;
    const auto position = std::find(elements.begin(), elements.end(), element);
    if (position != elements.end())
        elements.erase(position);
}

void PlayElement::removeContainedElementFromAll(PlayElement* element)
{
    // Removal shrinks a list but never erases a map entry, so the loop's iterator stays valid.
    for (auto& [containmentType, elements] : mContainedElements)
        removeContainedElement(element, containmentType);
}

PlayElementList PlayElement::getAllContainedElements() const
{
    PlayElementList all;
    for (const auto& [containmentType, elements] : mContainedElements)
        all.insert(all.end(), elements.begin(), elements.end());
    return all;
}

int32_t PlayElement::countContainedElements() const
{
    size_t count = 0;
    for (const auto& [containmentType, elements] : mContainedElements)
        count += elements.size();
    return static_cast<int32_t>(count);
}

bool PlayElement::hasContainedElements() const
{
    return countContainedElements() > 0;
}

void PlayElement::moveTo(PlayElement* container, int32_t containmentType)
{
    moveTo(container, mCurrentContainmentType, containmentType);
}

// The old type must be the one the element lies under, or its place in the old list remains.
// Moving A of A, B, C within the same container and type gives B, C, A.
void PlayElement::moveTo(PlayElement* container, int32_t oldContainmentType, int32_t newContainmentType)
{
    hv_assert(container);
    for (PlayElement* extraContainer : mExtraContainers)
        extraContainer->removeContainedElement(this, oldContainmentType);
    // The old container is needed here, before the pointer is overwritten.
    if (mContainingElement)
        mContainingElement->removeContainedElement(this, oldContainmentType);
    mContainingElement = container;
    container->addContainedElement(this, newContainmentType);
    mCurrentContainmentType = newContainmentType;
}

// Bit 31 of the effect id asks for the effect's absence.
bool PlayElement::hasSuppressEffect(int32_t effectID)
{
    // The marker comes off first because both lookups compare the plain id. With effect 5 stored,
    // asking for 5 gives true and 5 with the marker gives false; when neither lookup finds 5, the
    // two answers swap.
    const bool inverted = takeMarkerBit(effectID);
    auto* card = dynamic_cast<Card*>(this);
    if (card && !card->getInstanceData() && !card->isPlayerCard()) {
        logToGame("No instance data in has Suppresseffect.");
        return false;
    }
    ValueData suppressEffectData;
    if (getProperty(kSuppressEffectKey, suppressEffectData)) {
        hv_assert(suppressEffectData.isIntegerListValue());
        if (suppressEffectData.integerListContains(effectID)) {
            logToGame("Matched");
            return !inverted;
        }
    }
    // Cards have a second source of effects, tried when the stored list has no match.
    if (card && card->hasDynamicSuppressEffect(effectID)) {
        logToGame("Matched dynamic suppressEffect.");
        return !inverted;
    }
    logToGame("Not Matched.");
    return inverted;
}

// Only integers can match: a string answers false silently, and other types answer false after a
// log line.
bool PlayElement::hasSuppressEffect(const ValueData& effect)
{
    if (effect.isIntegerValue()) {
        logToGame("hasSuppressEffect(valueData): %d (%d)", effect.getValueAsInteger(), effect.getValueAsInteger());
        return hasSuppressEffect(effect.getValueAsInteger());
    }
    if (!effect.isStringValue())
        logToGame("Card.hasSuppressEffect(valueData) can't get type! %d", effect.getType());
    return false;
}

// Edits a local value and stores it back, starting from an empty list when the property is absent.
// Duplicates are not filtered, so an id added twice needs two removals.
void PlayElement::addSuppressEffect(int32_t effectID)
{
    ValueData keywordData;
    if (getProperty(kSuppressEffectKey, keywordData))
        hv_assert(keywordData.isIntegerListValue());
    else
        keywordData.ensureIntegerList();
    keywordData.getValueAsIntegerList().push_back(effectID);
    setProperty(kSuppressEffectKey, keywordData);
}

void PlayElement::addSuppressEffect(const ValueData& effect)
{
    if (effect.isIntegerValue())
        addSuppressEffect(effect.getValueAsInteger());
    else if (!effect.isStringValue())
        logToGame("PlayElement::addSuppressEffect(ValueData) couldnt' get type: %d", effect.getType());
}

// Erases one occurrence and returns false both when the property is absent and when the id is not
// in it. A list that becomes empty is still stored.
bool PlayElement::removeSuppressEffect(int32_t effectID)
{
    ValueData keywordData;
    if (!getProperty(kSuppressEffectKey, keywordData))
        return false;
    hv_assert(keywordData.isIntegerListValue());
    IntegerList& effects = keywordData.getValueAsIntegerList();
    const auto found = std::find(effects.begin(), effects.end(), effectID);
    const bool removed = found != effects.end();
    if (removed)
        effects.erase(found);
    setProperty(kSuppressEffectKey, keywordData);
    return removed;
}

bool PlayElement::removeSuppressEffect(const ValueData& effect)
{
    if (effect.isIntegerValue())
        return removeSuppressEffect(effect.getValueAsInteger());
    if (!effect.isStringValue())
        logToGame("PlayElement::removeSuppressEffect(valueData) couldn't get type: %d", effect.getType());
    return false;
}

int32_t PlayElement::getIntegerProperty(int32_t key) const
{
    ValueData value;
    getProperty(key, value);
    // Supplies 0 when the key is absent, which is why the lookup's result can be ignored.
    value.ensureInteger(0);
    return value.getValueAsInteger();
}

void PlayElement::setIntegerProperty(int32_t key, int32_t number)
{
    ValueData value;
    value.setInteger(number);
    setProperty(key, value);
}

void PlayElement::logToGame(const char* format, ...) const
{
    // An element outside a game has nowhere to log, so the text is dropped.
    if (!mGame)
        return;
    char line[kPlayElementLogLineSize];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to 4999 characters plus the terminator.
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // Passing the finished text through "%s" keeps percent signs in it from being read as format
    // codes.
    mGame->log("%s", line);
}

// The reader takes the fields in exactly this order, so both must change together. Container and
// contents go out as element ids, with 0 for no container; extra containers are not written.
BinaryStream& PlayElement::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mGameID);
    stream.writeInt(mElementID);
    stream.writeInt(mCurrentContainmentType);
    stream.writeInt(mContainmentType);
    stream.writeInt(mContainingElement ? mContainingElement->getElementID() : 0);
    ContainedElementIDs containedIDs;
    for (const auto& [containmentType, elements] : mContainedElements) {
        std::vector<int32_t>& ids = containedIDs[containmentType];
        for (const PlayElement* element : elements)
            ids.push_back(element->getElementID());
    }
    ContainerWriter<ContainedElementIDs>(stream).write(containedIDs);
    hv_assert(mPropertySet);
    mPropertySet->convertComponentToData(stream);
    stream.writeInt(mPlayerID);
    return endWriting(stream);
}

// An id resolves only when this element has a game and that game has already registered the
// target.
PlayElement* PlayElement::resolveStoredElement(int32_t elementID) const
{
    PlayElement* element = mGame ? mGame->getPlayElement(elementID) : nullptr;
    if (!element)
        hv_assert(false);
    return element;
}

// Archived links run both ways, from container to content and back, so the elements involved have
// to be registered before the first of them is read.
bool PlayElement::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    int32_t storedGameID = 0;
    int32_t storedElementID = 0;
    int32_t containingElementID = 0;
    // The stored game and element ids are read to keep the stream in step but are not applied; the
    // element keeps the ones it was registered with.
    if (!readHeader(stream, version) || !stream.readInt(storedGameID) || !stream.readInt(storedElementID)
        || !stream.readInt(mCurrentContainmentType) || !stream.readInt(mContainmentType)
        || !stream.readInt(containingElementID))
        hv_assert(false);
    if (containingElementID != 0)
        mContainingElement = resolveStoredElement(containingElementID);
    ContainedElementIDs containedIDs;
    if (!ContainerReader<ContainedElementIDs>(stream).read(containedIDs))
        hv_assert(false);
    for (const auto& [containmentType, ids] : containedIDs) {
        PlayElementList elements;
        for (int32_t id : ids)
            elements.push_back(resolveStoredElement(id));
        // Replaces the list of an archived type and keeps its order, which for a play area decides
        // the top card. Lists of types absent from the archive stay as they were.
        mContainedElements[containmentType] = std::move(elements);
    }
    hv_assert(mPropertySet);
    // The properties are read into the existing set, so it must have been created beforehand.
    if (!mPropertySet->reconstructComponentFromData(stream) || !stream.readInt(mPlayerID))
        hv_assert(false);
    return endReading(stream);
}
