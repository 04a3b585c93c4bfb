#include "common/game/card.h"

#include "common/all/binarystream.h"
#include "common/all/clientlanguage.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/all/wrappingarithmetic.h"
#include "common/all/textutilities.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject.h"
#include "common/game/attributemodifier.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/game/validattrmodfilter.h"
#include "common/messages/message.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/rulesetdata.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <tuple>

namespace {

constexpr size_t kCardLogLineSize = 5000;
// The tag of a value that holds nothing.
constexpr int32_t kCardInvalidValueType = 0;
// The kinds of borrowed definitions that binding to a definition registers.
constexpr int32_t kBoundActionArchetypeKinds[] = {2, 3, 4};

bool isKeywordTextKey(int32_t key)
{
    return key == Card::kKeywordsKey || key == Card::kKeywords2Key || key == Card::kKeywords3Key;
}

// The modifiers of the key, without creating a list for it.
const std::vector<AttributeModifier*>& modifiersOf(const std::map<int32_t, std::vector<AttributeModifier*>>& modifiers,
                                                  int32_t key)
{
    static const std::vector<AttributeModifier*> kNone;
    const auto found = modifiers.find(key);
    return found == modifiers.end() ? kNone : found->second;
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

// The element of the card's game with the id when it is a T; null without a
// game.
template <class T>
T* storedElementOf(const Card& card, int32_t elementID)
{
    const Game* game = card.getGame();
    return dynamic_cast<T*>(game ? game->getPlayElement(elementID) : nullptr);
}

std::string cardTitleMarkup(int32_t elementID, const std::string& text)
{
    return "<cardtitle cardid=\"card|" + std::to_string(elementID) + "\">" + text + "</cardtitle>";
}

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
    if (playerCard)
        return false;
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
        clearArchetype();
        return;
    }
    FormatSpecificData* data = mArchetype->getFormatSpecificData();
    if (!data)
        return;
    for (Action* action : data->getActions()) {
        if (action)
            installAction(action->getEvent(), action->getPhase(), this, action, getElementID());
    }
    for (int32_t kind : kBoundActionArchetypeKinds)
        addActionArchetypes(data, kind);
    installDynamicActions();
}

void Card::clearArchetype()
{
    mArchetypeID = 0;
    mArchetype = nullptr;
    clearInstalledActionsOfCard(this);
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
    const auto found = std::find(mPairList.begin(), mPairList.end(), std::make_pair(first, second));
    if (found != mPairList.end())
        mPairList.erase(found);
}

// Keyword text

bool Card::parseKeywords(int32_t key, const ValueData& pattern, const ValueData& text)
{
    if (!pattern.isStringValue())
        return false;
    std::string wanted = pattern.getValueAsString();
    const bool negated = !wanted.empty() && wanted.front() == '!';
    if (negated)
        wanted.erase(0, 1);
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
    const size_t first = wanted.empty() ? std::string::npos : keywords.find(wanted);
    if (first != std::string::npos) {
        const size_t firstEnd = first + wanted.size();
        if (keywords.back() == wanted.back() || followedByComma(firstEnd)) {
            matched = true;
        } else {
            logToGame("First match in string failed to match completely. Trying to search through the rest of the "
                      "string.");
            const size_t second = keywords.find(wanted, firstEnd);
            if (second != std::string::npos) {
                logToGame("Second occurance found at %d", static_cast<int32_t>(second));
                matched = followedByComma(second + wanted.size());
            }
        }
    }
    const bool answer = matched != negated;
    logToGame(answer ? "matched!\n" : "not matched\n");
    return answer;
}

bool Card::keywordTextContains(const ValueData& pattern)
{
    ValueData text;
    if (!getProperty(kKeywordsKey, text))
        text.setType(kCardInvalidValueType);
    return parseKeywords(kKeywordsKey, pattern, text);
}

bool Card::installKey(int32_t key, ValueData& value)
{
    EvaluationEnvironment environment;
    prepareEnvironment(environment);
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
            value.setInteger(wrappingAdd(current.getValueAsInteger(), value.getValueAsInteger()));
        }
    }
    return setProperty(key, value);
}

// Keyword ids

void Card::addKeyword(int32_t keywordID)
{
    ValueData keywordData;
    readKeywordList(*this, keywordData);
    if (keywordID == 0)
        return;
    keywordData.ensureIntegerList();
    keywordData.getValueAsIntegerList().push_back(keywordID);
    setProperty(kKeywordsKey, keywordData);
}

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

bool Card::hasKeyword(int32_t keywordID)
{
    const bool notFlag = takeMarkerBit(keywordID);
    logToGame("Card(%d)::hasKeyword. %d(notKey: %d)", getElementID(), keywordID, notFlag);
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
        return std::any_of(keywords.begin(), keywords.end(), [this](int32_t id) { return hasKeyword(id); });
    }
    if (!keyword.isStringValue())
        logToGame("Card.hasKeyword(valueData) can't get type! %d", keyword.getType());
    return false;
}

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

bool Card::hasKeywordForPlayer(int32_t keywordID, Player* player)
{
    if (!player)
        return false;
    if (hasKeyword(keywordID))
        return true;
    Card* holder = player->getHolderCard();
    return holder && holder->checkDynamicMappedKeywords(this, keywordID);
}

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
    const std::vector<AttributeModifier*> modifiers = modifiersOf(mAttrMods, kDynamicKeywordKey);
    ValueData keywords;
    if (!getProperty(kKeywordsKey, keywords))
        keywords.setType(kCardInvalidValueType);
    bool changed = false;
    bool added = false;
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
        environment->setOriginCard(this);
        int32_t keyword = 0;
        bool lastValueChanged = false;
        modifier->calculate(environment, keyword, lastValueChanged);
        environment->setOriginCard(origin);
        changed = changed || lastValueChanged;
        int32_t plainKeyword = keyword;
        if (takeMarkerBit(plainKeyword))
            continue;
        const bool listed = keywords.isIntegerListValue() && (keywords.integerListContains(keyword) || keyword == 0);
        if (!listed || mBypassAttributeCache) {
            keywords.setType(kIntegerListTypeID);
            keywords.getValueAsIntegerList().push_back(keyword);
            added = true;
        }
    }
    if (keywords.isIntegerListValue() && (added || changed))
        notifyPropertyChanged(kKeywordsKey, keywords, true);
}

// Names and texts

std::string& Card::getName(std::string& name) const
{
    if (isPlayerCard()) {
        name = getPlayer()->getName();
        return name;
    }
    if (!mArchetype) {
        name = "a card";
        return name;
    }
    ValueData value;
    if (getProperty(kReplacementNameKey, value) && value.isStringValue() && !value.getValueAsString().empty())
        name = value.getValueAsString();
    else if (getProperty(kTitleKey, value))
        name = value.getValueAsString();
    else
        name = "this card";
    return name;
}

std::string& Card::getNameMarkup(std::string& markup) const
{
    std::string name;
    markup = cardTitleMarkup(getElementID(), getName(name));
    return markup;
}

std::string& Card::getTitleMarkup(std::string& markup) const
{
    std::string title;
    getName(title);
    ValueData subtitle;
    if (mArchetype && getProperty(kSubtitleKey, subtitle) && subtitle.isStringValue())
        title += ", " + subtitle.getValueAsString();
    markup = cardTitleMarkup(getElementID(), title);
    return markup;
}

std::string& Card::getPossessiveName(std::string& name) const
{
    if (isPlayerCard()) {
        name = getPlayer()->getPossessiveName();
        return name;
    }
    std::string plain;
    name = ClientLanguage::possessive(getName(plain));
    return name;
}

std::string& Card::getPronoun(int32_t form, std::string& pronoun) const
{
    if (isPlayerCard())
        pronoun = getPlayer()->getPronoun(form);
    else
        pronoun = mArchetype ? mArchetype->getPronoun(form) : std::string();
    return pronoun;
}

std::string& Card::describe(std::string& text) const
{
    ValueData title;
    if (!mArchetype) {
        text = "(unloaded card)";
    } else if (!getProperty(kTitleKey, title)) {
        text = ">>> ERROR: NO TITLE SET <<<";
    } else {
        text = "Title: " + title.toString() + " Card #" + std::to_string(getElementID()) + " Instance of archetype " +
               std::to_string(mArchetypeID);
    }
    return text;
}

void Card::dump(int32_t flag)
{
    if (!isTracing())
        return;
    ValueData title;
    const std::string titleText =
        mArchetype && getProperty(kTitleKey, title) ? title.toString() : "No property instance set";
    logToGame("Title: %s Card #%d. Instance of archetype %d", titleText.c_str(), getElementID(), mArchetypeID);
    if (flag != 1)
        return;
    ActionList actions;
    getActions(actions);
    if (actions.empty()) {
        logToGame("    No actions .. what a slacker.");
        return;
    }
    const Action* defaultAction = getDefaultAction();
    for (Action* action : actions) {
        if (!action) {
            logToGame("Null Action!!");
            continue;
        }
        std::string line = "    " + std::to_string(action->getActionID()) + " -- " + action->getText(this);
        if (isPlayAction(action)) {
            line += " (PLAY ACTION)";
            if (action == defaultAction || action->isDefaultAction())
                line += " (DEFAULT)";
        }
        logToGame("%s", line.c_str());
    }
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
    if (!isTracing())
        return;
    char line[kCardLogLineSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    getGame()->log("%s", line);
}

bool Card::isTracing() const
{
    const Game* game = getGame();
    return game && game->isLoggingEnabled() && game->isGeneralLogEnabled();
}

bool Card::isGameTextSuppressed() const
{
    const Game* game = getGame();
    return game && game->isGameTextSuppressed(this);
}

int32_t Card::getOwnerAccountID() const
{
    const Player* player = getPlayer();
    return player ? player->getAccountID() : 0;
}

// Archive

BinaryStream& Card::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    PlayElement::convertComponentToData(stream);
    stream.writeInt(mArchetypeID);
    stream.writeInt(0);
    stream.writeFlag(mInPlay);
    stream.writeFlag(mBeingDiscarded);
    writeElement(stream, mUseMap);
    writeElement(stream, mActionIntIDMap);
    writeElement(stream, mPlayerActionIDPairMap);
    writeElement(stream, mUsedActions);
    stream.writeCount(static_cast<int32_t>(mAttrMods.size()));
    for (const auto& [key, modifiers] : mAttrMods) {
        stream.writeInt(key);
        stream.writeCount(static_cast<int32_t>(modifiers.size()));
        for (const AttributeModifier* modifier : modifiers)
            stream.writeInt(modifier->getElementID());
    }
    writeElement(stream, mAttrModFilterIDs);
    writeInstalledActions(stream);
    writeElement(stream, mBorrowedActions);
    writeElement(stream, mActionUseCounts);
    stream.writeCount(static_cast<int32_t>(mMappedModifiers.size()));
    for (const auto& entry : mMappedModifiers)
        stream.writeInt(entry.first);
    for (const auto& entry : mMappedModifiers)
        writeElement(stream, entry.second);
    writeElement(stream, mPairList);
    return endWriting(stream);
}

// Only installed actions whose card and action are both set are written; a
// group's count is the number of records that follow it.
void Card::writeInstalledActions(BinaryStream& stream) const
{
    const auto& table = getInstalledActions();
    stream.writeCount(static_cast<int32_t>(table.size()));
    for (const auto& [eventID, entry] : table) {
        stream.writeInt(eventID);
        stream.writeInt(entry.phaseID);
        const auto written = std::count_if(entry.actions.begin(), entry.actions.end(),
                                           [](const InstalledAction& record) { return record.card && record.action; });
        stream.writeCount(static_cast<int32_t>(written));
        for (const InstalledAction& record : entry.actions) {
            if (!record.card || !record.action)
                continue;
            stream.writeInt(record.card->getElementID());
            stream.writeInt(record.action->getActionID());
            stream.writeInt(record.originElementID);
        }
    }
}

bool Card::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(PlayElement::reconstructComponentFromData(stream));
    int32_t ignored = 0;
    hv_require_read(stream.readInt(mArchetypeID) && stream.readInt(ignored));
    if (mArchetypeID != 0)
        mArchetype = ArchetypeDB::instance().getArchetype(mArchetypeID);
    hv_require_read(stream.readFlag(mInPlay) && stream.readFlag(mBeingDiscarded));
    mUseMap.clear();
    mActionIntIDMap.clear();
    mPlayerActionIDPairMap.clear();
    hv_require_read(readElement(stream, mUseMap) && readElement(stream, mActionIntIDMap) &&
                    readElement(stream, mPlayerActionIDPairMap));
    if (version > 1) {
        mUsedActions.clear();
        hv_require_read(readElement(stream, mUsedActions));
    }
    readModifiers(stream);
    mAttrModFilterIDs.clear();
    hv_require_read(readElement(stream, mAttrModFilterIDs));
    readInstalledActions(stream);
    if (version > 3)
        hv_require_read(readElement(stream, mBorrowedActions));
    hv_require_read(readElement(stream, mActionUseCounts));
    std::vector<int32_t> targetIDs;
    hv_require_read(readElement(stream, targetIDs));
    for (int32_t targetID : targetIDs)
        hv_require_read(readElement(stream, mMappedModifiers[targetID]));
    if (version > 4)
        hv_require_read(readElement(stream, mPairList));
    return endReading(stream);
}

void Card::readModifiers(BinaryStream& stream)
{
    std::map<int32_t, std::vector<int32_t>> modifierIDs;
    hv_require_read(readElement(stream, modifierIDs));
    for (const auto& [key, ids] : modifierIDs) {
        for (int32_t id : ids) {
            auto* modifier = storedElementOf<AttributeModifier>(*this, id);
            hv_assert(modifier);
            mAttrMods[key].push_back(modifier);
        }
    }
}

// Records whose action is found neither on the card that carries it nor in
// the action store are dropped.
void Card::readInstalledActions(BinaryStream& stream)
{
    using Triple = std::tuple<int32_t, int32_t, int32_t>;
    std::vector<std::tuple<int32_t, int32_t, std::vector<Triple>>> groups;
    hv_require_read(readElement(stream, groups));
    clearInstalledActions();
    for (const auto& [eventID, phaseID, records] : groups) {
        for (const auto& [cardID, actionID, originID] : records) {
            auto* card = storedElementOf<Card>(*this, cardID);
            hv_assert(card);
            Action* action = mArchetypeID != 0 ? card->getActionByID(actionID) : nullptr;
            if (action)
                installAction(eventID, phaseID, card, action, originID);
        }
    }
}

// Attribute modifiers and attribute calculation

namespace {

constexpr int32_t kPropertyChangedAction = 104;
constexpr int32_t kMappedPropertyChangedAction = 123;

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
    modifiers = &mAttrMods[key];
    return true;
}

bool Card::addModifier(int32_t key, AttributeModifier* modifier, EvaluationEnvironment* environment)
{
    mAttrMods[key].push_back(modifier);
    if (key == kCardTypeKey) {
        int32_t value = 0;
        bool changed = false;
        modifier->calculate(environment, value, changed);
    }
    if (key == kModifierTextKey) {
        ValueData text;
        modifier->getCalculatorValue(text);
        notifyPropertyChanged(key, text, true);
    }
    return updateAttributes(environment);
}

void Card::removeModifier(int32_t key, AttributeModifier* modifier, EvaluationEnvironment* environment)
{
    const auto found = mAttrMods.find(key);
    if (found == mAttrMods.end())
        return;
    std::vector<AttributeModifier*>& modifiers = found->second;
    const auto listed = std::find(modifiers.begin(), modifiers.end(), modifier);
    if (listed == modifiers.end())
        return;
    modifiers.erase(listed);
    modifier->disable();
    delete modifier;
    updateAttributesUncached(environment);
    if (key == kModifierTextKey) {
        std::string text;
        getModifierText(text);
        ValueData value;
        value.setString(text);
        notifyPropertyChanged(key, value, true);
    }
}

void Card::removeModifiersFrom(int32_t key, const Card* sourceCard, bool flag)
{
    const auto found = mAttrMods.find(key);
    if (found == mAttrMods.end())
        return;
    std::vector<AttributeModifier*>& modifiers = found->second;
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
    if (!disabled.empty())
        refreshAttribute(key);
}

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
    mAttrMods.clear();
    EvaluationEnvironment environment;
    prepareEnvironment(environment);
    updateAttributesUncached(&environment);
}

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

void Card::clearModifiers(int32_t key)
{
    const auto found = mAttrMods.find(key);
    if (found == mAttrMods.end())
        return;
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
    if (getGame() && !getGame()->isGameEnded()) {
        EvaluationEnvironment environment;
        prepareEnvironment(environment);
        updateAttributesUncached(&environment);
    }
}

int32_t Card::calculateAttribute(EvaluationEnvironment* environment, int32_t key, int32_t baseValue, int32_t mode,
                                 bool& modified, bool extraFlag, bool allowNegative)
{
    hv_assert(environment);
    Game* game = getGame();
    if (game->isLoggingEnabled())
        game->log("Calculating attribute %d on card %s", key, attributeCardName(this).c_str());
    int32_t value = baseValue;
    ValueData own;
    if (getProperty(key, own) && own.isIntegerValue())
        value = own.getValueAsInteger();
    bool changeSeen = false;
    const bool consulted = isInPlay() || game->isIgnoreActive(this);
    if (consulted) {
        for (AttributeModifier* modifier : modifiersOf(mAttrMods, key)) {
            Card* origin = environment->getOriginCard();
            Player* player = environment->getPlayer();
            environment->setOriginCard(this);
            const Card* source = modifier->getSourceCard();
            if (!player && source)
                environment->setPlayer(source->getPlayer());
            traceModifierCheck(modifier);
            int32_t modifierValue = 0;
            bool changed = false;
            const bool active = modifier->calculate(environment, modifierValue, changed);
            environment->setOriginCard(origin);
            environment->setPlayer(player);
            if (!active && !changed)
                continue;
            if (passesAttrModFilters(modifier, environment) || modifierValue <= 0) {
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
    if (!allowNegative && value < 0)
        value = 0;
    modified = false;
    if (changeSeen || mBypassAttributeCache) {
        if (consulted) {
            for (AttributeModifier* modifier : modifiersOf(mAttrMods, key)) {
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

int32_t Card::calculateAttribute(EvaluationEnvironment* environment, int32_t key, int32_t baseValue, int32_t mode)
{
    bool modified = false;
    return calculateAttribute(environment, key, baseValue, mode, modified, true, false);
}

int32_t Card::calculateAttributeUncached(EvaluationEnvironment* environment, int32_t key, int32_t baseValue,
                                         int32_t mode, bool& modified)
{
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

int32_t Card::getAttributeValue(int32_t key, EvaluationEnvironment* environment)
{
    if (key == 0)
        return 0;
    if (key == kGenericIDKey)
        return getElementID();
    if (key == kCardsInHandKey) {
        CardList hand;
        const Player* player = getPlayer();
        if (player && player->getPlayArea())
            player->getPlayArea()->getHand()->collectAllCards(hand);
        if (environment)
            environment->trace("Cards In Hand");
        return static_cast<int32_t>(hand.size());
    }
    ValueData value;
    return getProperty(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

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
        if ((active || changed) && (passesAttrModFilters(modifier, environment) || modifierValue <= 0)
            && values.containsInteger(modifierValue))
            return true;
    }
    return false;
}

void Card::addAttrModFilter(const ValidAttrModFilter* filter)
{
    mAttrModFilterIDs.push_back(filter->getElementID());
}

void Card::removeAttrModFiltersFrom(const Card* card)
{
    logToGame("removing ValueAttr Mod Fitler from %s on %s", attributeCardName(card).c_str(),
              attributeCardName(this).c_str());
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

bool Card::removeAttrModFilter(int32_t filterID)
{
    const auto found = std::find(mAttrModFilterIDs.begin(), mAttrModFilterIDs.end(), filterID);
    if (found == mAttrModFilterIDs.end())
        return false;
    mAttrModFilterIDs.erase(found);
    if (auto* filter = dynamic_cast<ValidAttrModFilter*>(getGame()->getPlayElement(filterID))) {
        filter->removeFromGame();
        delete filter;
    }
    recalculateAfterFilterRemoval();
    return true;
}

void Card::recalculateAfterFilterRemoval()
{
    EvaluationEnvironment environment;
    environment.setGame(getGame());
    environment.setPlayer(getPlayer());
    updateAttributesUncached(&environment);
}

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
            if (listed != ids.end())
                ids.erase(listed);
        }
    }
    return updateAttributes(environment);
}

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
        if (keys.count(key) != 0)
            targetIDs.push_back(targetID);
    }
    return targetIDs;
}

void Card::calculateMappedDynamicKeywords(EvaluationEnvironment* environment)
{
    logToGame("%d calculateMappedDynamicKeywords", getElementID());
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
            if (modifier)
                calculateMapped(target, modifier, environment, value);
        }
    }
}

void Card::notifyPropertyChanged(int32_t key, const ValueData& value, bool flag)
{
    Game* game = getGame();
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
    auto* notice = new DisplayAction(kMappedPropertyChangedAction);
    notice->addArg(game->getGameID());
    notice->addArg(target->getElementID());
    notice->addArg(key);
    notice->addArg(getElementID());
    notice->addArg(value);
    notice->addArg(flag);
    game->queueDisplayAction(notice);
}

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
    mBypassAttributeCache = true;
    EvaluationEnvironment environment;
    prepareEnvironment(environment);
    getAttributeValue(key, &environment);
    mBypassAttributeCache = false;
}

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
    if (active || changed)
        return true;
    logToGame("got bad result?");
    return false;
}

// Actions, costs, effects and targets

bool Card::getArchetypePlayActions(ActionList& actions, int32_t kind)
{
    if (isPlayerCard())
        return true;
    if (!mArchetype) {
        logToGame("Instance data was NULL on %d and mPIS=%d", getElementID(), mPIS);
        fatalError("Couldnt' get instanceData for card: %d (%d)", getElementID(), mArchetypeID);
    }
    mArchetype->getPlayActions(actions);
    addExtraActions(actions, kind);
    return true;
}

bool Card::getPlayActions(ActionList& actions, int32_t kind)
{
    getArchetypePlayActions(actions, kind);
    if (actions.empty()) {
        if (Action* defaultAction = ActionDB::instance().getAction(kDefaultPlayActionID))
            actions.push_back(defaultAction);
    }
    return true;
}

bool Card::getActions(ActionList& actions)
{
    for (const auto& [eventID, entry] : getInstalledActions()) {
        for (const InstalledAction& record : entry.actions) {
            if (record.action)
                actions.push_back(record.action);
        }
    }
    if (!isPlayerCard()) {
        addExtraActions(actions, 3);
        getPlayActions(actions, 1);
    }
    return true;
}

Action* Card::getDefaultAction()
{
    ActionList actions;
    getPlayActions(actions, 1);
    return actions.empty() ? ActionDB::instance().getAction(kDefaultPlayActionID) : actions.front();
}

bool Card::isPlayAction(const Action* action)
{
    ActionList actions;
    getPlayActions(actions, 1);
    addExtraActions(actions, 3);
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

Action* Card::getActionByID(int32_t actionID)
{
    ActionList actions;
    getActions(actions);
    for (Action* action : actions) {
        if (action && action->getActionID() == actionID)
            return action;
    }
    if (getGame())
        getGame()->logMessage("couldn't get action %d card.getActionByID", actionID);
    return ActionDB::instance().getAction(actionID);
}

bool Card::collectActionSources(std::vector<std::pair<Action*, int32_t>>& sources)
{
    for (const auto& [eventID, entry] : getInstalledActions()) {
        for (const InstalledAction& record : entry.actions) {
            if (record.action)
                sources.emplace_back(record.action, record.originElementID);
        }
    }
    if (!isPlayerCard()) {
        ActionList actions;
        addExtraActions(actions, 3);
        getPlayActions(actions, 1);
        for (Action* action : actions)
            sources.emplace_back(action, getElementID());
    }
    return true;
}

void Card::addExtraActions(ActionList& actions, int32_t kind)
{
    if (kind == 1)
        return;
    const auto borrowed = mActionArchetypes.find(kind);
    if (borrowed == mActionArchetypes.end())
        return;
    for (Archetype* definition : borrowed->second)
        definition->getPlayActions(actions);
}

void Card::addAllExtraActions(ActionList& actions, int32_t kind)
{
    const auto borrowed = mActionArchetypes.find(kind);
    if (borrowed == mActionArchetypes.end())
        return;
    for (Archetype* definition : borrowed->second)
        definition->getActions(actions);
}

bool Card::isInheritedAction(const Action* action)
{
    ActionList inherited;
    addAllExtraActions(inherited, 5);
    return std::find(inherited.begin(), inherited.end(), action) != inherited.end();
}

bool Card::getAvailableActions(ActionList& available, ActionList& unavailable, EvaluationEnvironment* environment)
{
    ActionList actions;
    if (!getActions(actions)) {
        getGame()->logMessage("couldn't get available actions in card.getAvailableActions");
        return false;
    }
    const bool testingPreconditions = environment->getTestingPreconditions();
    environment->setTestingPreconditions(true);
    for (Action* action : actions) {
        if (!action || action->isAutomatic())
            continue;
        if (action->getActionID() == 0) {
            unavailable.push_back(action);
            continue;
        }
        EvaluationEnvironment checking;
        checking.copyFrom(environment);
        checking.setTestingPreconditions(true);
        checking.setCurrentAction(action);
        checking.setWithEnterState(false);
        checking.clearCostCommandObjects();
        checking.clearEffectCommandObjects();
        checking.resetCurrentEvaluationState();
        logToGame("Getting available actions .. checking action %d on card %d", action->getActionID(),
                  getElementID());
        if (!action->isPlayableNow(this, &checking)) {
            logToGame("basicprecondions failed.");
            continue;
        }
        (isActionPlayable(action, &checking, true) ? available : unavailable).push_back(action);
        logToGame("(Done)");
    }
    environment->setTestingPreconditions(testingPreconditions);
    return true;
}

bool Card::isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag)
{
    return true;
}

bool Card::hasPlayableAction(EvaluationEnvironment* environment)
{
    ActionList actions;
    getPlayActions(actions, 3);
    for (Action* action : actions) {
        environment->setCurrentAction(action);
        if (isActionPlayable(action, environment, true))
            return true;
    }
    return false;
}

Action* Card::getAlternativePlayableAction(EvaluationEnvironment* environment)
{
    ActionList actions;
    getPlayActions(actions, 3);
    for (size_t index = 1; index < actions.size(); ++index) {
        environment->setCurrentAction(actions[index]);
        if (isActionPlayable(actions[index], environment, true))
            return actions[index];
    }
    return nullptr;
}

// Plays that an effect starts

Action* Card::lastPlayableAction(EvaluationEnvironment* environment, int32_t& count)
{
    ActionList actions;
    getPlayActions(actions, 3);
    Action* last = nullptr;
    for (Action* action : actions) {
        if (!action || action->getActionID() == kSkippedPlayActionID)
            continue;
        EvaluationEnvironment test;
        test.copyFrom(environment);
        test.setTestingPreconditions(true);
        test.setWithEnterState(false);
        test.setCurrentAction(action);
        test.setOriginCard(this);
        test.setPlayabilityCheck(true);
        test.setIgnorePhase(true);
        if (isActionPlayable(action, &test, true)) {
            ++count;
            last = action;
        }
    }
    return last;
}

bool Card::canPlayForPlayer(const ValueData* ignored, Player* player)
{
    EvaluationEnvironment environment;
    environment.setGame(getGame());
    environment.setPlayer(player);
    return canPlay(ignored, player, &environment);
}

// The flags and dynamic cards that the caller set survive the player's
// preparation of the environment.
bool Card::canPlay(const ValueData* ignored, Player* player, EvaluationEnvironment* environment)
{
    const bool ignorePhase = environment->getIgnorePhase();
    const bool playabilityCheck = environment->getPlayabilityCheck();
    const bool targetMissing = environment->getTargetMissing();
    const bool keepAllTargets = environment->getKeepAllTargets();
    Card* dynamicCard = environment->getDynamicCard();
    Card* dynamicCard2 = environment->getDynamicCard2();
    if (player)
        player->setupEnvironment(environment);
    if (ignorePhase)
        environment->setIgnorePhase(true);
    if (playabilityCheck)
        environment->setPlayabilityCheck(true);
    if (targetMissing)
        environment->setTargetMissing(true);
    if (keepAllTargets)
        environment->setKeepAllTargets(true);
    if (dynamicCard && !environment->getDynamicCard())
        environment->setDynamicCard(dynamicCard);
    if (dynamicCard2 && !environment->getDynamicCard2())
        environment->setDynamicCard2(dynamicCard2);
    environment->setOriginCard(this);
    environment->setWithEnterState(false);
    environment->setTestingPreconditions(true);
    ActionList actions;
    getPlayActions(actions, 3);
    for (Action* action : actions) {
        environment->setCurrentAction(action);
        environment->setTargetRequested(false);
        if (isActionPlayable(action, environment, true))
            break;
    }
    return false;
}

bool Card::checkCommandPreconditions(EvaluationEnvironment* environment, const CommandObjectList& commands)
{
    for (CommandObject* command : commands) {
        if (!command->checkPreconditions(environment))
            return false;
    }
    return true;
}

bool Card::checkCosts(Action* action, EvaluationEnvironment* environment)
{
    logToGame("Card::checkCosts %d, %d", getElementID(), action ? action->getActionID() : 0);
    return true;
}

bool Card::getCardActionCosts(Action* action, EvaluationEnvironment* environment)
{
    RuleSetData* costRuleSet = action->getCostRuleSet();
    if (!costRuleSet)
        return true;
    const int32_t evaluationState = environment->getCurrentEvaluationState();
    environment->setCurrentEvaluationState(kEvaluatingCosts);
    environment->setCurrentAction(action);
    ValueData result;
    const bool evaluated = costRuleSet->evaluate(result, environment);
    environment->setCurrentEvaluationState(evaluationState);
    if (!evaluated) {
        getGame()->logMessage("cost evaluate failed in card.getCardActionCosts");
        return false;
    }
    if (result.isBooleanValue() && !result.getValueAsBoolean()) {
        getGame()->logMessage("cost evaluate failed in card.getCardActionCosts2");
        return false;
    }
    return true;
}

bool Card::getCardActionEffects(Action* action, EvaluationEnvironment* environment)
{
    logToGame("Card::getCardActionEffects %d, %d", getElementID(), action->getActionID());
    return evaluateActionEffects(action, environment, true);
}

bool Card::evaluateActionEffects(Action* action, EvaluationEnvironment* environment, bool checkPhase)
{
    const int32_t source = getActionSource(action->getActionID());
    if (source != getElementID()) {
        logToGame("Got Origin card: %d", source);
        environment->setInt(kOriginObjectKey, source);
    }
    ActionList actions;
    if (isPlayAction(action))
        getPlayActions(actions, 1);
    else
        actions.push_back(action);
    const GameTurn* turn = getGame()->getCurrentTurn();
    const int32_t broadPhase = turn ? turn->getCurrentBroadPhaseID() : 0;
    for (Action* effect : actions) {
        if (checkPhase && !phaseMatches(getGame(), effect->getPhase(), broadPhase)) {
            logToGame("game phase incorrect in card.getCardActionEffects");
            return false;
        }
        RuleSetData* effectRuleSet = effect->getRuleSet();
        if (!effectRuleSet) {
            logToGame("no play action found");
            continue;
        }
        const int32_t evaluationState = environment->getCurrentEvaluationState();
        const Action* currentAction = environment->getCurrentAction();
        environment->setCurrentAction(effect);
        environment->setCurrentEvaluationState(kEvaluatingEffects);
        ValueData result;
        const bool evaluated = effectRuleSet->evaluate(result, environment);
        environment->setCurrentEvaluationState(evaluationState);
        environment->setCurrentAction(currentAction);
        if (!evaluated) {
            logToGame("evaluation of rule for play effect failed.");
            return false;
        }
    }
    return true;
}

int32_t Card::getCardPlayCosts(EvaluationEnvironment* environment)
{
    int32_t cost = 0;
    const Archetype* definition = ArchetypeDB::instance().getArchetype(mArchetypeID);
    const Player* owner = getPlayer();
    if (!definition || !owner)
        return cost;
    std::vector<int32_t> attachmentIDs;
    definition->getLeagueAttachments(attachmentIDs, getGame()->getLeagueID(), owner->getAccountID());
    for (int32_t actionID : attachmentIDs) {
        Action* action = ActionDB::instance().getAction(actionID);
        RuleSetData* costRuleSet = action && action->getFlag16() ? action->getRuleSet() : nullptr;
        if (!costRuleSet)
            continue;
        Card* origin = environment->getOriginCard();
        const int32_t evaluationState = environment->getCurrentEvaluationState();
        environment->setOriginCard(this);
        environment->setCurrentEvaluationState(kEvaluatingCosts);
        ValueData result;
        if (!costRuleSet->evaluate(result, environment))
            logToGame("dynActionCost evaluate failed in Card.getCardPlayCosts");
        environment->setOriginCard(origin);
        if (result.isIntegerValue())
            cost = result.getValueAsInteger();
        environment->setCurrentEvaluationState(evaluationState);
        logToGame("got dynGameTextMod = %d", cost);
    }
    return cost;
}

bool Card::getValidTargetsFroDragWithEnv(IntegerList& elementIDs, Player* player,
                                         EvaluationEnvironment* environment)
{
    return false;
}

// Play windows
bool Card::getValidTargetsForDrag(IntegerList& elementIDs, Player* player, Action* action)
{
    hv_assert(player);
    EvaluationEnvironment environment;
    player->setupEnvironment(&environment);
    environment.setOriginCard(this);
    CardList targets;
    if (!player->getValidTargets(this, targets, action, &environment))
        return false;
    for (const Card* target : targets) {
        if (target)
            elementIDs.push_back(target->getElementID());
    }
    return true;
}

bool Card::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    std::string name;
    getName(name);
    getGame()->log("Card::getValidTargets %s (%d)", name.c_str(), getElementID());
    Action* currentAction = environment->getCurrentAction();
    hv_assert(currentAction);
    ActionList actions;
    collectTargetingActions(currentAction, actions);
    if (targets.empty()) {
        getGame()->collectAllCards(targets);
        environment->setTarget2CardList(targets);
    }
    for (const Action* action : actions) {
        RuleSetData* targetRuleSet = action->getTargetRuleSet();
        if (targetRuleSet && !targetRuleSet->getValidTargets(targets, environment)) {
            getGame()->log("get Valid Targets failed in card.getvalidtargets");
            return false;
        }
    }
    return true;
}

bool Card::validateTransfer(Action* action, EvaluationEnvironment* environment)
{
    if (!action)
        return false;
    ActionList actions;
    collectTargetingActions(action, actions);
    EvaluationEnvironment validating;
    validating.copyFrom(environment);
    validating.setOriginCard(this);
    validating.setCurrentAction(action);
    validating.setTestingPreconditions(true);
    validating.setWithEnterState(false);
    validating.setTarget(nullptr);
    validating.setTarget2(nullptr);
    validating.setKeepAllTargets(false);
    for (const Action* targeting : actions) {
        RuleSetData* targetRuleSet = targeting->getTargetRuleSet();
        if (!targetRuleSet)
            continue;
        ValueData result;
        const bool evaluated = targetRuleSet->evaluate(result, &validating);
        if (evaluated && !(result.isBooleanValue() && !result.getValueAsBoolean()))
            continue;
        logToGame("pre condition failed,");
        if (evaluated) {
            std::string dump;
            result.describe(dump);
            logToGame("Return value was:");
            logToGame("%s", dump.c_str());
        }
        return false;
    }
    std::string name;
    environment->trace("%s(%d) passed transfer validation", getName(name).c_str(), action->getActionID());
    return true;
}

bool Card::evaluatePreventBy(Action* action, EvaluationEnvironment* environment)
{
    return false;
}

bool Card::checkPreventBy(int32_t actionID, EvaluationEnvironment* environment)
{
    Action* action = getActionByID(actionID);
    if (!action || !action->getPreventByRuleSet())
        return false;
    environment->setCurrentAction(action);
    environment->deleteCostCommandObjects();
    if (!evaluatePreventBy(action, environment)) {
        logToGame("preventby evaluation failed.");
        return false;
    }
    CommandObjectList costs;
    environment->getCostCommandObjects(costs);
    if (checkCommandPreconditions(environment, costs)) {
        environment->deleteCostCommandObjects();
        return true;
    }
    getGame()->logMessage("command object preconditions failed for PreventBy.");
    return false;
}

int32_t Card::getActionSource(int32_t actionID) const
{
    for (const auto& [originID, borrowedID] : mBorrowedActions) {
        if (borrowedID == actionID)
            return originID;
    }
    return getElementID();
}

void Card::addBorrowedAction(int32_t originID, int32_t actionID)
{
    mBorrowedActions.emplace_back(originID, actionID);
}

void Card::removeBorrowedAction(int32_t originID, int32_t actionID)
{
    const auto found = std::find(mBorrowedActions.begin(), mBorrowedActions.end(), std::make_pair(originID, actionID));
    if (found != mBorrowedActions.end())
        mBorrowedActions.erase(found);
}

void Card::markActionUsed(const Action* action)
{
    mUsedActions.push_back(action->getActionID());
}

bool Card::isActionUsed(const Action* action) const
{
    return action && vectorContains(mUsedActions, action->getActionID());
}

void Card::clearActionUse(const Action* action)
{
    hv_assert(action);
    const auto found = std::find(mUsedActions.begin(), mUsedActions.end(), action->getActionID());
    if (found != mUsedActions.end())
        mUsedActions.erase(found);
    mUseMap.erase(action->getActionID());
}

int32_t Card::incrementActionUse(int32_t actionID, int32_t secondKey)
{
    return ++mActionUseCounts[{actionID, secondKey}];
}

bool Card::getActionUseCount(int32_t actionID, int32_t secondKey, int32_t& count) const
{
    const auto found = mActionUseCounts.find({actionID, secondKey});
    if (found == mActionUseCounts.end())
        return false;
    count = found->second;
    return true;
}

bool Card::resetActionUses(int32_t value)
{
    for (auto& [use, count] : mActionUseCounts) {
        const Action* action = getActionByID(use.first);
        if (action && action->getValue3() == value)
            count = 0;
    }
    return false;
}

bool Card::addActionArchetypes(FormatSpecificData* data, int32_t kind)
{
    for (int32_t archetypeID : data->getInherits(kind)) {
        Archetype* archetype = ArchetypeDB::instance().getArchetype(archetypeID);
        hv_assert(archetype);
        mActionArchetypes[kind].push_back(archetype);
        if (kind == 4) {
            ActionList actions;
            archetype->getActions(actions);
            for (Action* action : actions)
                installAction(action->getEvent(), action->getPhase(), this, action, getElementID());
        }
    }
    return true;
}

bool Card::installDynamicActions()
{
    const Archetype* definition = ArchetypeDB::instance().getArchetype(mArchetypeID);
    if (!definition)
        return false;
    const Player* owner = getPlayer();
    if (!owner)
        return true;
    std::vector<int32_t> attachmentIDs;
    definition->getLeagueAttachments(attachmentIDs, getGame()->getLeagueID(), owner->getAccountID());
    for (int32_t actionID : attachmentIDs) {
        if (Action* action = ActionDB::instance().getAction(actionID))
            installAction(action->getEvent(), action->getPhase(), this, action, getElementID());
    }
    return true;
}

void Card::inheritActionsFrom(Card* card)
{
    std::vector<Archetype*>& inherited = mActionArchetypes[5];
    Archetype* definition = card->getInstanceData();
    if (std::find(inherited.begin(), inherited.end(), definition) != inherited.end())
        return;
    inherited.push_back(definition);
    ActionList actions;
    card->getActions(actions);
    for (Action* action : actions) {
        installAction(action->getEvent(), action->getPhase(), this, action, getElementID());
        getGame()->installAction(action->getEvent(), action->getPhase(), this, action, getElementID());
    }
}

void Card::removeInheritedActions()
{
    std::vector<Archetype*> inherited;
    inherited.swap(mActionArchetypes[5]);
    for (Archetype* definition : inherited)
        uninstallInheritedActions(definition);
}

bool Card::hasInheritedActionsFrom(const Archetype* definition) const
{
    const auto found = mActionArchetypes.find(5);
    return found != mActionArchetypes.end() &&
           std::find(found->second.begin(), found->second.end(), definition) != found->second.end();
}

void Card::removeInheritedActionsOf(Archetype* definition)
{
    std::vector<Archetype*>& inherited = mActionArchetypes[5];
    const auto found = std::find(inherited.begin(), inherited.end(), definition);
    if (found == inherited.end())
        return;
    inherited.erase(found);
    uninstallInheritedActions(definition);
}

void Card::uninstallInheritedActions(Archetype* definition)
{
    ActionList actions;
    definition->getActions(actions);
    for (Action* action : actions) {
        removeInstalledAction(action->getEvent(), action->getPhase(), this, action, getElementID());
        getGame()->removeInstalledAction(action->getEvent(), action->getPhase(), this, action, getElementID());
    }
}

void Card::collectTargetingActions(Action* action, ActionList& actions)
{
    actions.push_back(action);
    if (isPlayAction(action))
        addExtraActions(actions, 2);
    else
        action->appendInheritedPlayActions(actions, 2);
}

// Play state, attachment and discard

namespace {

constexpr int32_t kAttachedDisplayAction = 114;
constexpr int32_t kCloneRemovedDisplayAction = 121;
// The position mode the movement hooks get from the generic card.
constexpr int32_t kMoveHookMode = 2;

// Marks a card as being discarded while it lives.
class BeingDiscardedMark
{
public:
    explicit BeingDiscardedMark(bool& beingDiscarded) : mBeingDiscarded(beingDiscarded) { mBeingDiscarded = true; }
    ~BeingDiscardedMark() { mBeingDiscarded = false; }
    BeingDiscardedMark(const BeingDiscardedMark&) = delete;
    BeingDiscardedMark& operator=(const BeingDiscardedMark&) = delete;

private:
    bool& mBeingDiscarded;
};

} // namespace

bool Card::isInPlayInGame()
{
    if (!mInPlay)
        return false;
    CardList cards;
    getGame()->collectAllCards(cards);
    return std::find(cards.begin(), cards.end(), this) != cards.end();
}

bool Card::enterPlay(EvaluationEnvironment* environment)
{
    const int32_t enteredPlayValue = getAttributeValue(kEnteredPlayAttributeKey, environment);
    if (enteredPlayValue > 0) {
        ValueData value;
        value.setInteger(enteredPlayValue);
        setProperty(kEnteredPlayValueKey, value);
    }
    Game* game = getGame();
    game->log("setting turn entered play on card %d", getElementID());
    ValueData turn;
    turn.setInteger(game->getTurnNumber());
    setProperty(kTurnEnteredPlayKey, turn);
    mInPlay = true;
    return game->addInstalledActionsFromCard(this);
}

bool Card::leavePlay(const ValueData* value)
{
    mInPlay = false;
    removeAllModifiers();
    return getGame()->removeCardEffects(this);
}

bool Card::leavePlayAndConfirm(const ValueData* value)
{
    leavePlay(value);
    return true;
}

void Card::getContainedCards(int32_t containmentType, CardList& cards)
{
    for (PlayElement* element : getContainedElements(containmentType)) {
        if (auto* card = dynamic_cast<Card*>(element))
            cards.push_back(card);
    }
}

bool Card::moveToElement(PlayElement* element)
{
    return moveHook(element, kMoveHookMode);
}

bool Card::moveHook(PlayElement* element, int32_t mode)
{
    return true;
}

bool Card::discardMoveHook(PlayElement* element, int32_t mode)
{
    return true;
}

bool Card::spareMoveHook(PlayElement* element, int32_t mode)
{
    return true;
}

bool Card::attachTo(PlayElement* element)
{
    auto* bearer = dynamic_cast<Card*>(element);
    if (!bearer)
        return moveToElement(element);
    Game* game = getGame();
    PlayElement* container = getContainingElement();
    auto* notice = new DisplayAction(kAttachedDisplayAction);
    notice->addArg(game->getGameID());
    notice->addArg(getElementID());
    notice->addArg(container ? container->getElementID() : 0);
    notice->addArg(bearer->getElementID());
    notice->addArg(1);
    game->queueDisplayAction(notice);
    if (auto* formerBearer = dynamic_cast<Card*>(container)) {
        logToGame("DOING ATTACHTO");
        formerBearer->removeModifiersFromAllKeys(this, false);
        game->removeCommandFromCard(this);
    }
    moveTo(bearer, kBorneContainmentType);
    return true;
}

bool Card::detachFrom(PlayElement* element)
{
    if (auto* bearer = dynamic_cast<Card*>(element))
        bearer->removeModifiersFromAllKeys(this, false);
    return moveToDiscardPile();
}

// The pile is looked up before the card counts as being discarded, and the
// mark goes whatever happens to the borne cards, so that a failed discard
// leaves the card free to be discarded later.
PilePlayArea* Card::discardBorneCards()
{
    const Player* player = getPlayer();
    hv_assert(player);
    PilePlayArea* discardPile = player->getPlayArea() ? player->getPlayArea()->getDiscardPile() : nullptr;
    hv_assert(discardPile);
    const BeingDiscardedMark mark(mBeingDiscarded);
    discardAttachedCards();
    return discardPile;
}

bool Card::discard(const ValueData* value)
{
    return discardMoveHook(discardBorneCards(), kMoveHookMode);
}

bool Card::moveToDiscardPile()
{
    if (mBeingDiscarded)
        return false;
    return moveToElement(discardBorneCards());
}

void Card::discardAttachedCards()
{
    CardList cards;
    collectAllCards(cards);
    for (auto card = cards.rbegin(); card != cards.rend(); ++card) {
        if (*card != this)
            (*card)->moveToDiscardPile();
    }
}

void Card::releaseContainedCards()
{
    CardList cards;
    collectAllCards(cards);
    for (auto card = cards.rbegin(); card != cards.rend(); ++card) {
        if (*card == this)
            continue;
        if (PlayElement* container = (*card)->getContainingElement())
            container->removeContainedElementFromAll(*card);
        (*card)->setContainingElement(nullptr);
    }
}

int32_t Card::takeNewElementID()
{
    const int32_t number = getGame()->nextElementNumber(getPlayerID());
    getGame()->setClonePlayElement(number, this);
    return number;
}

bool Card::removeCardFromGame(int32_t number)
{
    Game* game = getGame();
    auto* notice = new DisplayAction(kCloneRemovedDisplayAction);
    notice->addArg(game->getGameID());
    notice->addArg(number);
    game->queueDisplayAction(notice);
    game->removeClonePlayElement(number);
    return true;
}
