/*
 * Keeps the modifiers that change a card's attributes and works out the resulting values.
 * Modifiers are listed by attribute key in mAttrMods, and the removal methods disable and delete
 * them before recalculating. calculateAttribute starts from the card's own property, folds in the
 * listed modifiers subject to the filters, and queues a display notice when something changed or
 * mBypassAttributeCache is set. Mapped modifiers are a separate set, held only as element IDs per
 * target card and evaluated with that target as the origin.
 */
#include "common/game/card.h"

#include "common/all/hverror.h"
#include "common/all/wrappingarithmetic.h"
#include "common/all/textutilities.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/game/attributemodifier.h"
#include "common/game/cardlookups.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/validattrmodfilter.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>

// Attribute modifiers and attribute calculation

namespace {

constexpr int32_t kPropertyChangedAction = 104;
constexpr int32_t kMappedPropertyChangedAction = 123;

// One mode applies to a whole calculation. Starting from 3 with modifier values 5 and then 0,
// kReplaceMode ends at 0 and kReplaceUnlessZeroMode at 5, while kAddMode gives 8. A mode outside
// this list leaves the value as it is.
enum AttributeCombineMode : int32_t {
    kAddMode = 1,
    kMaximumMode = 2,
    kMinimumMode = 3,
    kReplaceMode = 4,
    kReplaceUnlessZeroMode = 5,
};

// The attribute with a modifier's value combined in; only a modifier that
// is an element of the game replaces.
int32_t combineAttributeValue(int32_t value, int32_t modifierValue, int32_t mode, bool canReplace)
{
    switch (mode) {
    case kAddMode:
        return wrappingAdd(value, modifierValue);
    case kMaximumMode:
        return std::max(value, modifierValue);
    case kMinimumMode:
        return std::min(value, modifierValue);
    case kReplaceMode:
        return canReplace ? modifierValue : value;
    case kReplaceUnlessZeroMode:
        return canReplace && modifierValue != 0 ? modifierValue : value;
    default:
        return value;
    }
}

std::string attributeCardName(const Card* card)
{
    std::string name;
    if (card)
        card->getName(name);
    return name;
}

} // namespace

bool Card::getModifierList(int32_t key, std::vector<AttributeModifier*>*& modifiers)
{
    // Indexing creates an empty list for a new key, so the caller gets a usable pointer. It points
    // into the map and goes stale once removeAllModifiers() or resetModifiersAndUses() empties it.
    modifiers = &mAttrMods[key];
    return true;
}

const std::vector<AttributeModifier*>& Card::getModifiers(int32_t key) const
{
    return modifiersOf(mAttrMods, key);
}

bool Card::addModifier(int32_t key, AttributeModifier* modifier, EvaluationEnvironment* environment)
{
    mAttrMods[key].push_back(modifier);
    // The value and the changed flag are thrown away; the modifier is evaluated here only for what
    // calculate does along the way.
    if (key == kCardTypeKey) {
        int32_t value = 0;
        bool changed = false;
        modifier->calculate(environment, value, changed);
    }
    // Posts the new modifier's own text as it stands, whereas removeModifier has to rebuild the
    // text from what remains.
    if (key == kModifierTextKey) {
        ValueData text;
        modifier->getCalculatorValue(text);
        notifyPropertyChanged(key, text, true);
    }
    return updateAttributes(environment);
}

// Deletes the modifier if it is listed under the key, so the caller's pointer is dead afterwards.
// A modifier that is not listed is left untouched and nothing is recalculated.
void Card::removeModifier(int32_t key, AttributeModifier* modifier, EvaluationEnvironment* environment)
{
    const auto found = mAttrMods.find(key);
    if (found == mAttrMods.end())
        return;
    std::vector<AttributeModifier*>& modifiers = found->second;
    const auto listed = std::find(modifiers.begin(), modifiers.end(), modifier);
    if (listed == modifiers.end())
        return;
    // Unlisting comes first so that neither disable nor the recalculation below can meet this
    // modifier in the list.
    modifiers.erase(listed);
    modifier->disable();
    delete modifier;
    updateAttributesUncached(environment);
    // Has to follow the erase, because getModifierText walks the remaining modifiers to find which
    // text now applies.
    if (key == kModifierTextKey) {
        std::string text;
        getModifierText(text);
        ValueData value;
        value.setString(text);
        notifyPropertyChanged(key, value, true);
    }
}

// Removes only modifiers that are enabled and come from the given card; a disabled one from the
// same card stays listed.
void Card::removeModifiersFrom(int32_t key, const Card* sourceCard, bool flag)
{
    const auto found = mAttrMods.find(key);
    if (found == mAttrMods.end())
        return;
    std::vector<AttributeModifier*>& modifiers = found->second;
    // Matches are gathered first and erased in a second pass, since erasing inside the reverse
    // loop would invalidate its iterators. This also means that all matches are disabled before
    // the first one is deleted.
    std::vector<AttributeModifier*> disabled;
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
        if ((*modifier)->isEnabled() && (*modifier)->getSourceCard() == sourceCard) {
            logToGame("Disabling Modifier");
            (*modifier)->disable();
            disabled.push_back(*modifier);
        }
    }
    for (AttributeModifier* modifier : disabled) {
        std::erase(modifiers, modifier);
        delete modifier;
    }
    // Without a match the attribute is not refreshed, so calling this for an unrelated card costs
    // no recalculation.
    if (!disabled.empty())
        refreshAttribute(key);
}

// Returns a copy of the keys, including those whose list has become empty.
// removeModifiersFromAllKeys can therefore loop over it without holding an iterator into mAttrMods
// while modifiers are being disabled and deleted.
std::vector<int32_t> Card::getModifiedKeys() const
{
    std::vector<int32_t> keys;
    for (const auto& entry : mAttrMods)
        keys.push_back(entry.first);
    return keys;
}

bool Card::removeModifiersFromAllKeys(const Card* sourceCard, bool flag)
{
    for (int32_t key : getModifiedKeys())
        removeModifiersFrom(key, sourceCard, flag);
    return false;
}

void Card::removeAllModifiers(int32_t key)
{
    const auto found = mAttrMods.find(key);
    if (found == mAttrMods.end() || found->second.empty())
        return;
    std::vector<AttributeModifier*> removed;
    // Swapping empties the card's list before the first disable call, so code reached from there
    // finds no modifier that is about to be deleted. The key itself stays in the map.
    removed.swap(found->second);
    for (AttributeModifier* modifier : removed) {
        modifier->disable();
        delete modifier;
    }
    refreshAttribute(key);
}

void Card::removeAllModifiers()
{
    for (const auto& [key, modifiers] : mAttrMods) {
        for (AttributeModifier* modifier : modifiers) {
            logToGame("Removing Modifier");
            modifier->disable();
            delete modifier;
        }
    }
    // The lists hold dangling pointers from the loop above until this clear, so it must come
    // before the recalculation, which may walk them.
    mAttrMods.clear();
    EvaluationEnvironment environment;
    prepareEnvironment(environment);
    updateAttributesUncached(&environment);
}

// Appends to the caller's vector without clearing it and counts disabled modifiers too. The card
// still owns what is returned, and the result is false even when something was found.
bool Card::collectModifiersFrom(const Card* sourceCard, std::vector<AttributeModifier*>& modifiers)
{
    for (const auto& [key, listed] : mAttrMods) {
        for (AttributeModifier* modifier : listed) {
            if (modifier->getSourceCard() == sourceCard)
                modifiers.push_back(modifier);
        }
    }
    return false;
}

bool Card::hasModifierFrom(const Card* sourceCard) const
{
    for (const auto& [key, modifiers] : mAttrMods) {
        for (const AttributeModifier* modifier : modifiers) {
            if (modifier->getSourceCard() == sourceCard)
                return true;
        }
    }
    return false;
}

// Empties one list without refreshing the attribute or posting a notice, so a caller that needs
// the new value must ask for it.
void Card::clearModifiers(int32_t key)
{
    const auto found = mAttrMods.find(key);
    if (found == mAttrMods.end())
        return;
    // Modifiers under the dynamic keyword key are only unlisted here; they are neither disabled
    // nor deleted by this call.
    if (key != kDynamicKeywordKey) {
        for (AttributeModifier* modifier : found->second) {
            modifier->disable();
            delete modifier;
        }
    }
    found->second.clear();
}

void Card::resetModifiersAndUses()
{
    std::map<int32_t, std::vector<AttributeModifier*>> removed;
    // The map is emptied up front, then every modifier is disabled before any is deleted. A
    // disable call that touches another modifier from the same set thus still finds a live object.
    removed.swap(mAttrMods);
    for (const auto& [key, modifiers] : removed) {
        for (AttributeModifier* modifier : modifiers)
            modifier->disable();
    }
    for (const auto& [key, modifiers] : removed) {
        for (AttributeModifier* modifier : modifiers)
            delete modifier;
    }
    mUseMap.clear();
    mActionIntIDMap.clear();
    mPlayerActionIDPairMap.clear();
    // With no game, or one that has ended, the lists and use records are cleared but nothing is
    // recalculated.
    if (getGame() && !getGame()->isGameEnded()) {
        EvaluationEnvironment environment;
        prepareEnvironment(environment);
        updateAttributesUncached(&environment);
    }
}

// Gives the value of one attribute after modifiers, and reports through modified whether a
// modifier is affecting it. The environment must not be null; its origin card and player are
// changed for each modifier and put back afterwards. The call also updates mFilteredModIDs and may
// queue a notice, so it is more than a plain read.
int32_t Card::calculateAttribute(EvaluationEnvironment* environment, int32_t key, int32_t baseValue, int32_t mode,
                                 bool& modified, bool extraFlag, bool allowNegative)
{
    hv_assert(environment);
    Game* game = getGame();
    if (game->isLoggingEnabled())
        game->log("Calculating attribute %d on card %s", key, attributeCardName(this).c_str());
    int32_t value = baseValue;
    ValueData own;
    // baseValue is only a fallback: an integer property on the card itself takes its place.
    if (getProperty(key, own) && own.isIntegerValue())
        value = own.getValueAsInteger();
    bool changeSeen = false;
    // Outside play, modifiers are passed over unless the game's ignore state is active for this
    // card, and the value stays the unmodified one.
    const bool consulted = isInPlay() || game->isIgnoreActive(this);
    if (consulted) {
        for (AttributeModifier* modifier : modifiersOf(mAttrMods, key)) {
            Card* origin = environment->getOriginCard();
            Player* player = environment->getPlayer();
            environment->setOriginCard(this);
            const Card* source = modifier->getSourceCard();
            // The source card's owner steps in only when the environment names no player. The
            // restore after calculate keeps that choice from leaking into the next modifier, which
            // may have a different source.
            if (!player && source)
                environment->setPlayer(source->getPlayer());
            traceModifierCheck(modifier);
            int32_t modifierValue = 0;
            bool changed = false;
            const bool active = modifier->calculate(environment, modifierValue, changed);
            environment->setOriginCard(origin);
            environment->setPlayer(player);
            // An inactive modifier that reports a change still goes on, so that the change leads
            // to a notice.
            if (!active && !changed)
                continue;
            // Filters block only positive values. From 4 in add mode, a filtered +3 is left out
            // but a filtered -2 still counts, giving 2.
            if (passesAttrModFilters(modifier, environment) || modifierValue <= 0) {
                // mFilteredModIDs remembers which modifiers were blocked last time. Moving into or
                // out of that list counts as a change even if the modifier reports none; one that
                // stays blocked adds no further change.
                if (std::erase(mFilteredModIDs, modifier->getElementID()) != 0)
                    changeSeen = true;
                value = combineAttributeValue(value, modifierValue, mode, modifier->getElementID() > 0);
                changeSeen = changeSeen || changed;
            } else if (!vectorContains(mFilteredModIDs, modifier->getElementID())) {
                mFilteredModIDs.push_back(modifier->getElementID());
                changeSeen = true;
            }
        }
    }
    // Clamping waits until all modifiers are in, so a dip below zero can be made up later. In add
    // mode 1, -3 and +4 give 2; clamping at each step would give 4.
    if (!allowNegative && value < 0)
        value = 0;
    // The flag is worked out only when a notice is due. On a pass without changes it comes back
    // false, even if modifiers did shape the value.
    modified = false;
    if (changeSeen || mBypassAttributeCache) {
        if (consulted) {
            for (AttributeModifier* modifier : modifiersOf(mAttrMods, key)) {
                // Repeats the filter rule from the first loop, so a modifier whose positive value
                // was blocked cannot mark the attribute as modified.
                if (!passesAttrModFilters(modifier, environment)) {
                    int32_t modifierValue = 0;
                    bool changed = false;
                    calculateAsOrigin(modifier, environment, modifierValue, changed);
                    if (modifierValue > 0)
                        continue;
                }
                if (modifier->isModifying()) {
                    modified = true;
                    if (game->isLoggingEnabled())
                        game->log("Attribute %d is being modified by card: %s", key,
                                  attributeCardName(modifier->getSourceCard()).c_str());
                }
            }
        }
        ValueData posted;
        posted.setInteger(value);
        notifyPropertyChanged(key, posted, modified);
    }
    return value;
}

// For callers that need just the number: negative results become 0 and the modified flag is
// dropped.
int32_t Card::calculateAttribute(EvaluationEnvironment* environment, int32_t key, int32_t baseValue, int32_t mode)
{
    bool modified = false;
    return calculateAttribute(environment, key, baseValue, mode, modified, true, false);
}

int32_t Card::calculateAttributeUncached(EvaluationEnvironment* environment, int32_t key, int32_t baseValue,
                                         int32_t mode, bool& modified)
{
    // Makes calculateAttribute post its notice and work out modified even when no modifier reports
    // a change.
    mBypassAttributeCache = true;
    const int32_t value = calculateAttribute(environment, key, baseValue, mode, modified, false, false);
    mBypassAttributeCache = false;
    return value;
}

bool Card::updateAttributes(EvaluationEnvironment* environment)
{
    return true;
}

void Card::updateAttributesUncached(EvaluationEnvironment* environment)
{
    mBypassAttributeCache = true;
    updateAttributes(environment);
    mBypassAttributeCache = false;
}

// Key 0 yields 0, and two keys are derived from the card's ID and its owner's hand instead of a
// property. Any other key reads the card's own property, with 0 for one that is missing or not an
// integer.
int32_t Card::getAttributeValue(int32_t key, EvaluationEnvironment* environment)
{
    if (key == 0)
        return 0;
    if (key == kGenericIDKey)
        return getElementID();
    if (key == kCardsInHandKey) {
        CardList hand;
        const Player* player = getPlayer();
        // Without an owner or a play area the hand stays empty and the count is 0.
        if (player && player->getPlayArea())
            player->getPlayArea()->getHand()->collectAllCards(hand);
        if (environment)
            environment->trace("Cards In Hand");
        return static_cast<int32_t>(hand.size());
    }
    ValueData value;
    return getProperty(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

// Tests the card's own value and each modifier's value one by one, not their combined result. With
// an own value of 2 and an active, unfiltered modifier giving 3, a search for 3 succeeds and a
// search for 5 fails.
bool Card::attributeValueIn(int32_t key, const ValueData& values, EvaluationEnvironment* environment)
{
    ValueData own;
    if (getProperty(key, own) && own.isIntegerValue() && values.equivalentTo(own))
        return true;
    if (!isInPlay() && !getGame()->isIgnoreActive(this))
        return false;
    for (AttributeModifier* modifier : modifiersOf(mAttrMods, key)) {
        traceModifierCheck(modifier);
        int32_t modifierValue = 0;
        bool changed = false;
        const bool active = calculateAsOrigin(modifier, environment, modifierValue, changed);
        // The same acceptance rule as in calculateAttribute, so a blocked positive value cannot
        // produce a match.
        if ((active || changed) && (passesAttrModFilters(modifier, environment) || modifierValue <= 0)
            && values.containsInteger(modifierValue))
            return true;
    }
    return false;
}

void Card::addAttrModFilter(const ValidAttrModFilter* filter)
{
    // Only the ID is kept and it is resolved at each use, so a filter that has left the game is
    // skipped instead of leaving a dangling pointer.
    mAttrModFilterIDs.push_back(filter->getElementID());
}

void Card::removeAttrModFiltersFrom(const Card* card)
{
    logToGame("removing ValueAttr Mod Fitler from %s on %s", attributeCardName(card).c_str(),
              attributeCardName(this).c_str());
    // Surviving IDs are collected in a new list, which also sheds IDs that no longer resolve to a
    // filter. A matching filter is taken out of the game before it is deleted, and the
    // recalculation runs even if none matched.
    std::vector<int32_t> kept;
    for (int32_t filterID : mAttrModFilterIDs) {
        auto* filter = dynamic_cast<ValidAttrModFilter*>(getGame()->getPlayElement(filterID));
        if (!filter)
            continue;
        if (filter->getParentCard() == card) {
            filter->removeFromGame();
            delete filter;
        } else {
            kept.push_back(filterID);
        }
    }
    mAttrModFilterIDs = kept;
    recalculateAfterFilterRemoval();
}

void Card::recalculateAfterFilterRemoval()
{
    EvaluationEnvironment environment;
    environment.setGame(getGame());
    environment.setPlayer(getPlayer());
    updateAttributesUncached(&environment);
}

// Every filter that still resolves has to accept the modifier, and the first refusal settles it. A
// card without filters lets everything through.
bool Card::passesAttrModFilters(const AttributeModifier* modifier, EvaluationEnvironment* environment)
{
    for (int32_t filterID : mAttrModFilterIDs) {
        const auto* filter = dynamic_cast<const ValidAttrModFilter*>(getGame()->getPlayElement(filterID));
        if (filter && !filter->accepts(modifier, this, environment)) {
            getGame()->log("attrMod is filtered.");
            return false;
        }
    }
    return true;
}

bool Card::addMappedModifier(int32_t targetID, int32_t key, AttributeModifier* modifier,
                             EvaluationEnvironment* environment)
{
    // Records the ID and not the pointer, so this map does not own the modifier and
    // removeMappedModifier deletes nothing.
    mMappedModifiers[targetID][key].push_back(modifier->getElementID());
    return updateAttributes(environment);
}

bool Card::removeMappedModifier(int32_t targetID, int32_t key, AttributeModifier* modifier,
                                EvaluationEnvironment* environment)
{
    const auto target = mMappedModifiers.find(targetID);
    if (target != mMappedModifiers.end()) {
        const auto modifiers = target->second.find(key);
        if (modifiers != target->second.end()) {
            std::vector<int32_t>& ids = modifiers->second;
            const auto listed = std::find(ids.begin(), ids.end(), modifier->getElementID());
            // Takes out one occurrence only, so an ID that was added twice stays listed once. The
            // entry for the key remains even when its list becomes empty.
            if (listed != ids.end())
                ids.erase(listed);
        }
    }
    return updateAttributes(environment);
}

// Adds up this card's mapped modifiers for one target and key; values of 2 and 3 give 5. IDs that
// no longer resolve and modifiers that are neither active nor changed add nothing. A null target
// returns 0 without a notice, but otherwise one is posted even for a sum of 0.
int32_t Card::calculateMappedModifier(Card* target, int32_t key, EvaluationEnvironment* environment)
{
    if (!target)
        return 0;
    int32_t sum = 0;
    for (int32_t modifierID : mappedModifierIDs(target->getElementID(), key)) {
        environment->trace("found mapped mod: %d", modifierID);
        auto* modifier = dynamic_cast<AttributeModifier*>(getGame()->getPlayElement(modifierID));
        int32_t value = 0;
        if (modifier && calculateMapped(target, modifier, environment, value))
            sum = wrappingAdd(sum, value);
    }
    ValueData posted;
    posted.setInteger(sum);
    notifyMappedPropertyChanged(target, key, posted, true);
    environment->trace("got returnVal: %d", sum);
    return sum;
}

std::vector<int32_t> Card::getMappedTargetIDs(int32_t key) const
{
    std::vector<int32_t> targetIDs;
    for (const auto& [targetID, keys] : mMappedModifiers) {
        // Tests for the key and not for a filled list, so a target whose modifiers under this key
        // were all removed is still returned.
        if (keys.count(key) != 0)
            targetIDs.push_back(targetID);
    }
    return targetIDs;
}

void Card::calculateMappedDynamicKeywords(EvaluationEnvironment* environment)
{
    logToGame("%d calculateMappedDynamicKeywords", getElementID());
    // Target IDs are copied first, and mappedModifierIDs returns copies too, so evaluating a
    // modifier may alter mMappedModifiers without breaking these loops.
    std::vector<int32_t> targetIDs;
    for (const auto& entry : mMappedModifiers)
        targetIDs.push_back(entry.first);
    for (int32_t targetID : targetIDs) {
        auto* target = dynamic_cast<Card*>(getGame()->getPlayElement(targetID));
        if (!target)
            continue;
        for (int32_t modifierID : mappedModifierIDs(targetID, kDynamicKeywordKey)) {
            environment->trace("found mapped keyword mod: %d", modifierID);
            auto* modifier = dynamic_cast<AttributeModifier*>(getGame()->getPlayElement(modifierID));
            int32_t value = 0;
            // Both the value and the result are ignored; keyword modifiers are evaluated for their
            // effects, and no sum or notice comes from here.
            if (modifier)
                calculateMapped(target, modifier, environment, value);
        }
    }
}

void Card::notifyPropertyChanged(int32_t key, const ValueData& value, bool flag)
{
    Game* game = getGame();
    // Notices are for display, so a server that is not a standalone game queues none, and neither
    // does a card without a game.
    if (!game || (game->isServerMode() && !game->isStandaloneGame()))
        return;
    auto* notice = new DisplayAction(kPropertyChangedAction);
    notice->addArg(game->getGameID());
    notice->addArg(getElementID());
    notice->addArg(key);
    notice->addArg(value);
    notice->addArg(flag);
    game->queueDisplayAction(notice);
}

void Card::notifyMappedPropertyChanged(Card* target, int32_t key, const ValueData& value, bool flag)
{
    Game* game = getGame();
    if (!game || (game->isServerMode() && !game->isStandaloneGame()))
        return;
    // Here the target takes the place of this card as the second argument, and this card's ID is
    // slipped in ahead of the value. The order of the addArg calls is the layout of the notice.
    auto* notice = new DisplayAction(kMappedPropertyChangedAction);
    notice->addArg(game->getGameID());
    notice->addArg(target->getElementID());
    notice->addArg(key);
    notice->addArg(getElementID());
    notice->addArg(value);
    notice->addArg(flag);
    game->queueDisplayAction(notice);
}

// The last listed modifier whose source card is in play and whose value is a string replaces the
// text outright; nothing is joined. An own text of "Abc" with such modifiers giving "Def" and
// "Ghi" ends as "ghi", since the result is lowercased.
void Card::getModifierText(std::string& text)
{
    ValueData own;
    text = getProperty(kModifierTextKey, own) && own.isStringValue() ? own.getValueAsString() : std::string();
    for (const AttributeModifier* modifier : modifiersOf(mAttrMods, kModifierTextKey)) {
        Card* source = modifier->getSourceCard();
        if (!source || !source->isInPlayInGame())
            continue;
        ValueData calculatorValue;
        modifier->getCalculatorValue(calculatorValue);
        if (calculatorValue.isStringValue())
            text = calculatorValue.getValueAsString();
    }
    text = toLowerCase(text);
}

void Card::refreshAttribute(int32_t key)
{
    // The attribute is read for its side effects and the value is discarded; the flag is raised so
    // that a calculation reached from here posts its result.
    mBypassAttributeCache = true;
    EvaluationEnvironment environment;
    prepareEnvironment(environment);
    getAttributeValue(key, &environment);
    mBypassAttributeCache = false;
}

// Evaluates a modifier with this card as origin and then restores the old one. Unlike the main
// loop in calculateAttribute, it does not fill in a missing player.
bool Card::calculateAsOrigin(AttributeModifier* modifier, EvaluationEnvironment* environment, int32_t& value,
                             bool& changed)
{
    Card* origin = environment->getOriginCard();
    environment->setOriginCard(this);
    const bool active = modifier->calculate(environment, value, changed);
    environment->setOriginCard(origin);
    return active;
}

void Card::traceModifierCheck(const AttributeModifier* modifier) const
{
    if (!isTracing())
        return;
    const Card* source = modifier->getSourceCard();
    if (source)
        logToGame("Checking Dynamic Modifier on card: %s(%d) from card: %s(%d)", attributeCardName(this).c_str(),
                  getElementID(), attributeCardName(source).c_str(), source->getElementID());
}

// Looks up with find so that asking about an unknown target or key adds no empty entry; the answer
// is then an empty list.
std::vector<int32_t> Card::mappedModifierIDs(int32_t targetID, int32_t key) const
{
    const auto target = mMappedModifiers.find(targetID);
    if (target == mMappedModifiers.end())
        return {};
    const auto modifiers = target->second.find(key);
    return modifiers == target->second.end() ? std::vector<int32_t>() : modifiers->second;
}

// In a copy of the environment with the target as origin and this card's
// owner as the acting player.
bool Card::calculateMapped(Card* target, AttributeModifier* modifier, EvaluationEnvironment* environment,
                           int32_t& value)
{
    // Working on a copy leaves the caller's player and origin untouched, so nothing has to be
    // restored afterwards.
    EvaluationEnvironment mapped;
    mapped.copyFrom(environment);
    mapped.setPlayer(getPlayer());
    mapped.setOriginCard(target);
    const Card* source = modifier->getSourceCard();
    if (source && getGame()->isLoggingEnabled())
        logToGame("Calculating Dynamic Mapped Modifier(%d) on card: %s(%d) from card: %s(%d)", getPlayerID(),
                  attributeCardName(target).c_str(), target->getElementID(), attributeCardName(source).c_str(),
                  source->getElementID());
    bool changed = false;
    const bool active = modifier->calculate(&mapped, value, changed);
    // A false result tells calculateMappedModifier to leave the value out of its sum, whatever
    // calculate stored in it.
    if (active || changed)
        return true;
    logToGame("got bad result?");
    return false;
}
