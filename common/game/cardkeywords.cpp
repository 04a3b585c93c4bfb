/*
 * Answers whether a card has a keyword and edits the keywords it holds. The property under
 * kKeywordsKey is read in two forms: as text by keywordTextContains and parseKeywords, and as a
 * list of integer ids by the id methods, which assert the list form. Further ids come from
 * attribute modifiers under kDynamicKeywordKey; those on the card itself count only while mInPlay
 * is set, and queries compare their last values. calculateDynamicKeywords runs these modifiers and
 * announces the merged list. An id can carry a marker bit, which turns a query round and keeps the
 * id out of the lists gathered here.
 */
#include "common/game/card.h"

#include "common/all/hverror.h"
#include "common/all/wrappingarithmetic.h"
#include "common/all/textutilities.h"
#include "common/all/valuedata.h"
#include "common/game/attributemodifier.h"
#include "common/game/cardlookups.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>

namespace {

// The tag of a value that holds nothing.
constexpr int32_t kCardInvalidValueType = 0;

bool isKeywordTextKey(int32_t key)
{
    return key == Card::kKeywordsKey || key == Card::kKeywords2Key || key == Card::kKeywords3Key;
}

// The keyword property, asserted to be an integer list when present.
bool readKeywordList(const Card& card, ValueData& keywordData)
{
    if (!card.getProperty(Card::kKeywordsKey, keywordData))
        return false;
    hv_assert(keywordData.isIntegerListValue());
    return true;
}

void appendKeywordOnce(std::vector<int32_t>& values, int32_t value)
{
    if (!vectorContains(values, value))
        values.push_back(value);
}

} // namespace

// Keyword text

bool Card::parseKeywords(int32_t key, const ValueData& pattern, const ValueData& text)
{
    // A pattern that is no string fails outright, since negation can only be read from a string's
    // first character.
    if (!pattern.isStringValue())
        return false;
    std::string wanted = pattern.getValueAsString();
    // A leading '!' asks for absence. It is cut off before the search, so "!Flying" looks for
    // "flying" and the result is turned round at the end.
    const bool negated = !wanted.empty() && wanted.front() == '!';
    if (negated)
        wanted.erase(0, 1);
    // Without text there is no keyword to find: a plain pattern fails and a negated one succeeds.
    if (!text.isStringValue())
        return negated;
    wanted = toLowerCase(wanted);
    const std::string keywords = toLowerCase(text.getValueAsString());
    if (negated)
        logToGame("PARSEKEYWORDS: looking for '%s' not in '%s'\n", wanted.c_str(), keywords.c_str());
    else
        logToGame("PARSEKEYWORDS: looking for '%s' in '%s'\n", wanted.c_str(), keywords.c_str());

    // An entry matches when it ends the text or a comma follows it; an empty
    // pattern names no keyword.
    const auto followedByComma = [&keywords](size_t end) { return end < keywords.size() && keywords[end] == ','; };
    bool matched = false;
    // An empty pattern skips the search and stays unmatched, so a lone '!' is answered with true
    // when there is text.
    const size_t first = wanted.empty() ? std::string::npos : keywords.find(wanted);
    if (first != std::string::npos) {
        const size_t firstEnd = first + wanted.size();
        if (keywords.back() == wanted.back() || followedByComma(firstEnd)) {
            matched = true;
        } else {
            logToGame("First match in string failed to match completely. Trying to search through the rest of the "
                      "string.");
            // The first hit may be the start of a longer word. With "war" in "warden,war,elf" the
            // first hit ends at 3, before a 'd'; the search goes on from 3, finds 7, and the comma
            // at 10 completes the match.
            const size_t second = keywords.find(wanted, firstEnd);
            if (second != std::string::npos) {
                logToGame("Second occurance found at %d", static_cast<int32_t>(second));
                matched = followedByComma(second + wanted.size());
            }
        }
    }
    // Inequality of the two flags turns the result round for a negated pattern and leaves it alone
    // otherwise.
    const bool answer = matched != negated;
    logToGame(answer ? "matched!\n" : "not matched\n");
    return answer;
}

// A card without the property is handed on as a value that holds nothing, so that parseKeywords
// still decides and a negated pattern succeeds.
bool Card::keywordTextContains(const ValueData& pattern)
{
    ValueData text;
    if (!getProperty(kKeywordsKey, text))
        text.setType(kCardInvalidValueType);
    return parseKeywords(kKeywordsKey, pattern, text);
}

// Adds the value to what the card already has under the key: keyword text is joined, integers are
// summed, and other combinations replace the old value. The caller's value is changed in place, so
// afterwards it holds the joined text or the sum. False can mean that the expression did not
// resolve or that the text was already there.
bool Card::installKey(int32_t key, ValueData& value)
{
    EvaluationEnvironment environment;
    prepareEnvironment(environment);
    // An expression must become a plain value first, because the type checks below choose between
    // joining, summing and replacing.
    if (value.isExpressionTreeValue() && !value.resolveExpression(&environment)) {
        logToGame("ValueData Expression Tree does not evaluate in ActionNode.installkey");
        return false;
    }
    ValueData current;
    if (getProperty(key, current)) {
        if (isKeywordTextKey(key) && current.isStringValue() && value.isStringValue()) {
            const std::string& text = current.getValueAsString();
            if (text.find(value.getValueAsString()) != std::string::npos) {
                logToGame("keyword already in properties in ActionNode.installkey");
                return false;
            }
            value.setString(text + " " + value.getValueAsString());
            key = kKeywordsKey;
        } else if (current.isIntegerValue() && value.isIntegerValue()) {
            // A stored 3 and a new 2 give 5. The sum wraps on overflow instead of running into
            // undefined signed arithmetic.
            value.setInteger(wrappingAdd(current.getValueAsInteger(), value.getValueAsInteger()));
        }
    }
    return setProperty(key, value);
}

// Keyword ids

void Card::addKeyword(int32_t keywordID)
{
    ValueData keywordData;
    // The result is ignored because a missing property only means that a new list is started
    // below. An existing property must be an id list.
    readKeywordList(*this, keywordData);
    if (keywordID == 0)
        return;
    keywordData.ensureIntegerList();
    // Duplicates are kept, so an id added twice has to be removed twice. The list is edited in a
    // local value and reaches the card through setProperty.
    keywordData.getValueAsIntegerList().push_back(keywordID);
    setProperty(kKeywordsKey, keywordData);
}

// Only integers are added. A string is passed over silently, while other types are logged.
void Card::addKeyword(const ValueData& keyword)
{
    if (keyword.isIntegerValue())
        addKeyword(keyword.getValueAsInteger());
    else if (!keyword.isStringValue())
        logToGame("Card.addkeyword(ValueData) couldnt' get type: %d", keyword.getType());
}

void Card::removeKeyword(int32_t keywordID)
{
    ValueData keywordData;
    if (!readKeywordList(*this, keywordData))
        return;
    IntegerList& keywords = keywordData.getValueAsIntegerList();
    // Only the first occurrence goes: removing 4 from 4, 7, 4 leaves 7, 4. The property is set
    // again even when the id was not found.
    const auto found = std::find(keywords.begin(), keywords.end(), keywordID);
    if (found != keywords.end())
        keywords.erase(found);
    setProperty(kKeywordsKey, keywordData);
}

void Card::removeKeyword(const ValueData& keyword)
{
    if (keyword.isIntegerValue())
        removeKeyword(keyword.getValueAsInteger());
    else if (!keyword.isStringValue())
        logToGame("Card.removeKeyword(valueData) couldn't get type: %d", keyword.getType());
}

// Looks in the stored list first and then among the dynamic modifiers. With the marker bit set on
// the id the question is whether the card lacks the keyword, so each exit returns either notFlag
// or its opposite.
bool Card::hasKeyword(int32_t keywordID)
{
    const bool notFlag = takeMarkerBit(keywordID);
    logToGame("Card(%d)::hasKeyword. %d(notKey: %d)", getElementID(), keywordID, notFlag);
    // Suppressed game text counts as having no keywords at all, so a plain query fails and a
    // marked one succeeds.
    if (isGameTextSuppressed()) {
        logToGame("This card is suppressed game text.");
        return notFlag;
    }
    ValueData keywordData;
    if (readKeywordList(*this, keywordData) && keywordData.integerListContains(keywordID)) {
        logToGame("Matched");
        return !notFlag;
    }
    if (checkDynamicKeywords(keywordID)) {
        logToGame("Matched dynamic keyword.");
        return !notFlag;
    }
    logToGame("Not Matched.");
    return notFlag;
}

bool Card::hasKeyword(const ValueData& keyword)
{
    if (keyword.isIntegerValue())
        return hasKeyword(keyword.getValueAsInteger());
    if (keyword.isIntegerListValue()) {
        const IntegerList& keywords = keyword.getValueAsIntegerList();
        // One satisfied id is enough, and a marked id is satisfied by the keyword's absence. An
        // empty list gives false.
        return std::any_of(keywords.begin(), keywords.end(), [this](int32_t id) { return hasKeyword(id); });
    }
    if (!keyword.isStringValue())
        logToGame("Card.hasKeyword(valueData) can't get type! %d", keyword.getType());
    return false;
}

// Expects an id without its marker, as hasKeyword passes it. The comparison takes the modifier's
// last value whole, so a marked modifier value does not match; the stripped copy serves the log
// only.
bool Card::checkDynamicKeywords(int32_t keywordID)
{
    logToGame("in checkDynamic keywords: %d", keywordID);
    if (!mInPlay)
        return false;
    for (const AttributeModifier* modifier : modifiersOf(mAttrMods, kDynamicKeywordKey)) {
        hv_assert(modifier);
        int32_t keyword = modifier->getLastValue();
        const bool notFlag = takeMarkerBit(keyword);
        logToGame("Got Keyword: %d (notFlag: %d)", keyword, notFlag);
        if (keywordID == modifier->getLastValue())
            return true;
    }
    return false;
}

// Here this card is the one that holds the modifiers, and target is the card being asked about.
// The map leads from the target's element id to a property key and on to modifier ids. Using find
// keeps a query from creating empty entries.
bool Card::checkDynamicMappedKeywords(Card* target, int32_t keywordID)
{
    if (!target)
        return false;
    logToGame("%d in checkDynamic Mapped keywords: %d", getElementID(), target->getElementID());
    const auto targetModifiers = mMappedModifiers.find(target->getElementID());
    if (targetModifiers == mMappedModifiers.end())
        return false;
    const auto keywordModifiers = targetModifiers->second.find(kDynamicKeywordKey);
    if (keywordModifiers == targetModifiers->second.end())
        return false;
    for (int32_t modifierID : keywordModifiers->second) {
        logToGame("found mapped mod: %d", modifierID);
        const auto* modifier = storedElementOf<AttributeModifier>(*this, modifierID);
        // The map stores ids, not pointers, so an id that no longer leads to an attribute modifier
        // is passed over.
        if (!modifier)
            continue;
        const Card* source = modifier->getSourceCard();
        if (source && getGame()->isLoggingEnabled()) {
            std::string targetName;
            std::string sourceName;
            logToGame("Checking Dynamic Mapped Keyword Modifier(%d) on card: %s(%d) from card: %s(%d)", getPlayerID(),
                      target->getName(targetName).c_str(), target->getElementID(), source->getName(sourceName).c_str(),
                      source->getElementID());
        }
        int32_t keyword = modifier->getLastValue();
        const bool notFlag = takeMarkerBit(keyword);
        logToGame("Got Keyword: %d (notFlag: %d)", keyword, notFlag);
        if (keywordID == modifier->getLastValue())
            return true;
    }
    return false;
}

// Adds to the card's own keywords those that the player's holder card maps onto it. Without a
// player the answer is false, even if the card itself has the keyword.
bool Card::hasKeywordForPlayer(int32_t keywordID, Player* player)
{
    if (!player)
        return false;
    if (hasKeyword(keywordID))
        return true;
    Card* holder = player->getHolderCard();
    return holder && holder->checkDynamicMappedKeywords(this, keywordID);
}

// Unlike the dynamic keyword checks, this one does not depend on mInPlay.
bool Card::hasDynamicSuppressEffect(int32_t effectID)
{
    const auto& modifiers = modifiersOf(mAttrMods, kDynamicSuppressEffectKey);
    return std::any_of(modifiers.begin(), modifiers.end(),
                       [effectID](const AttributeModifier* modifier) { return modifier->getLastValue() == effectID; });
}

void Card::refreshDynamicKeywords()
{
    if (!mInPlay)
        return;
    for (const AttributeModifier* modifier : modifiersOf(mAttrMods, kDynamicKeywordKey))
        hv_assert(modifier);
}

// Appends to the caller's list without clearing it, and skips ids already there. Stored ids 4, 4,
// 7 and a modifier giving 7 add just 4 and 7. Marked ids are left out, and suppressed game text
// adds nothing.
void Card::getKeywordList(std::vector<int32_t>& keywords)
{
    if (isGameTextSuppressed())
        return;
    ValueData keywordData;
    if (readKeywordList(*this, keywordData)) {
        for (int32_t keyword : keywordData.getValueAsIntegerList()) {
            if (!takeMarkerBit(keyword))
                appendKeywordOnce(keywords, keyword);
        }
    }
    if (!mInPlay)
        return;
    for (const AttributeModifier* modifier : modifiersOf(mAttrMods, kDynamicKeywordKey)) {
        hv_assert(modifier);
        int32_t keyword = modifier->getLastValue();
        if (!takeMarkerBit(keyword))
            appendKeywordOnce(keywords, keyword);
    }
}

void Card::calculateDynamicKeywords(EvaluationEnvironment* environment)
{
    if (!environment)
        return;
    logToGame("in calculatedynamic keywords.");
    if (!mInPlay)
        return;
    // This is a copy of the list, so a calculation that adds or removes modifiers cannot
    // invalidate the loop below.
    const std::vector<AttributeModifier*> modifiers = modifiersOf(mAttrMods, kDynamicKeywordKey);
    ValueData keywords;
    if (!getProperty(kKeywordsKey, keywords))
        keywords.setType(kCardInvalidValueType);
    bool changed = false;
    bool added = false;
    // The count from the last run reveals a modifier that came or went even when no remaining
    // modifier reports a new value.
    if (static_cast<int32_t>(modifiers.size()) != mDynamicKeywordCount) {
        mDynamicKeywordCount = static_cast<int32_t>(modifiers.size());
        changed = true;
    }
    for (AttributeModifier* modifier : modifiers) {
        const Card* source = modifier->getSourceCard();
        if (source && isTracing()) {
            std::string name;
            std::string sourceName;
            logToGame("Checking Dynamic keyword on card: %s(%d) from card: %s(%d)", getName(name).c_str(),
                      getElementID(), source->getName(sourceName).c_str(), source->getElementID());
        }
        Card* origin = environment->getOriginCard();
        // Each modifier is calculated with this card as the origin. The former origin is put back
        // at once, because the caller goes on using the same environment.
        environment->setOriginCard(this);
        int32_t keyword = 0;
        bool lastValueChanged = false;
        modifier->calculate(environment, keyword, lastValueChanged);
        environment->setOriginCard(origin);
        changed = changed || lastValueChanged;
        int32_t plainKeyword = keyword;
        // A marked result is kept out of the list, but its change of value has already been
        // recorded and can still cause a notification.
        if (takeMarkerBit(plainKeyword))
            continue;
        const bool listed = keywords.isIntegerListValue() && (keywords.integerListContains(keyword) || keyword == 0);
        if (!listed || mBypassAttributeCache) {
            keywords.setType(kIntegerListTypeID);
            keywords.getValueAsIntegerList().push_back(keyword);
            added = true;
        }
    }
    // The merged list is handed to the notification; this method does not itself call setProperty.
    // A run that adds nothing and sees no change stays quiet.
    if (keywords.isIntegerListValue() && (added || changed))
        notifyPropertyChanged(kKeywordsKey, keywords, true);
}
