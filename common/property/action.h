#pragma once

#include "common/all/persistentcomponent.h"
#include "common/all/valuedata.h"
#include "common/messages/messageparameters.h"
#include "common/property/inheritslists.h"
#include "common/sort/sortable.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Action;
class Archetype;
class Card;
class EvaluationEnvironment;
class Game;
class Message;
class RuleSetData;

using ActionList = std::vector<Action*>;

// The keys of an action's value map.
enum ActionValueKey : int32_t {
    kActionTypeKey = 1,
    kValue2Key = 2,
    kValue3Key = 3,
    kValue4Key = 4,
    kAutomaticKey = 5,
    kCostRuleSetKey = 6,
    kRuleSet7Key = 7,
    kDiscardAreaKey = 8,
    kDiscardAreaPositionKey = 9,
    kDurationKey = 10,
    kRuleSet11Key = 11,
    kRuleSetKey = 12,
    kEffectLimitKey = 13,
    kValue14Key = 14,
    kEventKey = 15,
    kFlag16Key = 16,
    kOwnerArchetypeIDKey = 17,
    kPhaseKey = 18,
    kFlag19Key = 19,
    kTargetRuleSetKey = 20,
    kPreventByRuleSetKey = 21,
    kDefaultActionKey = 24,
};

// One thing a card can do: a card play or an ability. Its rule sets (by id in
// the rule-set store), phase, event, duration and flags live in a value map
// keyed by ActionValueKey; the text shown for it is a message. An action may
// inherit the actions of archetypes, listed per kind (2, 3 and 4).
class Action : public PersistentComponent, public Sortable
{
public:
    static constexpr int32_t kClassID = 18;

    Action();
    ~Action() override;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 9; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "Action"; }

    // Deletes every value.
    virtual void clearValues();
    // Copies the key's value out; false when there is none.
    virtual bool getValueData(int32_t key, ValueData& value) const;
    virtual bool hasValue(int32_t key) const;
    // Copies the value into the key's value, or stores a copy under the key.
    virtual bool setValueData(int32_t key, const ValueData& value);
    virtual bool removeValue(int32_t key);
    // 0 for a key without an integer.
    virtual int32_t getValue(int32_t key) const;
    virtual void setValue(int32_t key, int32_t value);
    // False for a key without a boolean.
    virtual bool getFlag(int32_t key) const;
    virtual void setFlag(int32_t key, bool flag);
    // Actions sort as equals: true, giving no value.
    bool getSortValue(int32_t key, ValueData& value) const override;
    // The rules text for the card: the text's markers resolved for the card
    // (title, singular endings, pronouns, and the holding card's title and
    // object pronoun when a card holds it), the first letter in upper case;
    // empty for an action without a text.
    virtual std::string getText(const Card* card) const;

    int32_t getActionID() const { return mActionID; }
    void setActionID(int32_t actionID) { mActionID = actionID; }

    // Null when the action has no text.
    Message* getPresentationName() const { return mPresentationName.get(); }
    void setPresentationName(std::unique_ptr<Message> message);
    // These three create the message when there is none.
    void setPresentationMessageID(int32_t messageID);
    // Adds the text to the message store and takes its new id.
    void setPresentationText(const std::string& text);
    void addPresentationParameter(const std::string& key, const std::string& value);

    const ValueData& getMessageValue() const { return mMessageValue; }
    void setMessageValue(const ValueData& value);

    // The archetype ids of the kind, created empty when missing.
    std::vector<int32_t>& getInheritedIDs(int32_t kind);
    void addInheritedID(int32_t kind, int32_t archetypeID);
    // Append the play actions, respectively the actions, of the inherited
    // archetypes of the kind (none for kind 1), resolved through the
    // archetype store on first use.
    bool appendInheritedPlayActions(ActionList& actions, int32_t kind);
    bool appendInheritedActions(ActionList& actions, int32_t kind);

    // A deep copy of every field, through the archive; asserts an action.
    void copyFrom(const Action* action);
    // "Action: %d, %s" (the id and the text) in the game's log.
    void logAction(Game* game) const;
    // Whether the card may use the action now: a player card always may;
    // otherwise the environment needs an acting player, a play action a card
    // out of play and any other action a card in play, and the current turn's
    // phase and event must match the action's. A refusal is traced.
    bool isPlayableNow(Card* card, EvaluationEnvironment* environment);

    int32_t getActionType() const { return getValue(kActionTypeKey); }
    void setActionType(int32_t value) { setValue(kActionTypeKey, value); }
    int32_t getValue2() const { return getValue(kValue2Key); }
    void setValue2(int32_t value) { setValue(kValue2Key, value); }
    int32_t getValue3() const { return getValue(kValue3Key); }
    void setValue3(int32_t value) { setValue(kValue3Key, value); }
    int32_t getValue4() const { return getValue(kValue4Key); }
    void setValue4(int32_t value) { setValue(kValue4Key, value); }
    bool isAutomatic() const { return getFlag(kAutomaticKey); }
    void setAutomatic(bool flag) { setFlag(kAutomaticKey, flag); }
    int32_t getDiscardArea() const { return getValue(kDiscardAreaKey); }
    void setDiscardArea(int32_t value) { setValue(kDiscardAreaKey, value); }
    int32_t getDiscardAreaPosition() const { return getValue(kDiscardAreaPositionKey); }
    void setDiscardAreaPosition(int32_t value) { setValue(kDiscardAreaPositionKey, value); }
    int32_t getDuration() const { return getValue(kDurationKey); }
    void setDuration(int32_t value) { setValue(kDurationKey, value); }
    int32_t getEffectLimit() const { return getValue(kEffectLimitKey); }
    void setEffectLimit(int32_t value) { setValue(kEffectLimitKey, value); }
    int32_t getValue14() const { return getValue(kValue14Key); }
    void setValue14(int32_t value) { setValue(kValue14Key, value); }
    int32_t getEvent() const { return getValue(kEventKey); }
    void setEvent(int32_t value) { setValue(kEventKey, value); }
    bool getFlag16() const { return getFlag(kFlag16Key); }
    void setFlag16(bool flag) { setFlag(kFlag16Key, flag); }
    int32_t getOwnerArchetypeID() const { return getValue(kOwnerArchetypeIDKey); }
    // Asserts a non-zero id.
    void setOwnerArchetypeID(int32_t foo);
    int32_t getPhase() const { return getValue(kPhaseKey); }
    void setPhase(int32_t value) { setValue(kPhaseKey, value); }
    bool getFlag19() const { return getFlag(kFlag19Key); }
    void setFlag19(bool flag) { setFlag(kFlag19Key, flag); }
    bool isDefaultAction() const { return getFlag(kDefaultActionKey); }
    void setDefaultAction(bool flag) { setFlag(kDefaultActionKey, flag); }

    // The rule sets, from the rule-set store by the id under their key; null
    // when the key holds no id or the store has no such rule set. A setter
    // stores the rule set's id; null removes it.
    RuleSetData* getTargetRuleSet() const { return getRuleSetOf(kTargetRuleSetKey); }
    void setTargetRuleSet(const RuleSetData* ruleSet) { setRuleSetOf(kTargetRuleSetKey, ruleSet); }
    RuleSetData* getCostRuleSet() const { return getRuleSetOf(kCostRuleSetKey); }
    void setCostRuleSet(const RuleSetData* ruleSet) { setRuleSetOf(kCostRuleSetKey, ruleSet); }
    RuleSetData* getRuleSet7() const { return getRuleSetOf(kRuleSet7Key); }
    void setRuleSet7(const RuleSetData* ruleSet) { setRuleSetOf(kRuleSet7Key, ruleSet); }
    RuleSetData* getRuleSet11() const { return getRuleSetOf(kRuleSet11Key); }
    void setRuleSet11(const RuleSetData* ruleSet) { setRuleSetOf(kRuleSet11Key, ruleSet); }
    RuleSetData* getRuleSet() const { return getRuleSetOf(kRuleSetKey); }
    void setRuleSet(const RuleSetData* ruleSet) { setRuleSetOf(kRuleSetKey, ruleSet); }
    RuleSetData* getPreventByRuleSet() const { return getRuleSetOf(kPreventByRuleSetKey); }
    void setPreventByRuleSet(const RuleSetData* ruleSet) { setRuleSetOf(kPreventByRuleSetKey, ruleSet); }
    // The bare ids.
    int32_t getTargetRuleSetID() const { return getValue(kTargetRuleSetKey); }
    int32_t getCostRuleSetID() const { return getValue(kCostRuleSetKey); }
    int32_t getRuleSetID() const { return getValue(kRuleSetKey); }
    int32_t getPreventByRuleSetID() const { return getValue(kPreventByRuleSetKey); }

    // A process-wide counter from 0: the first id allocated is 1.
    static int32_t allocateActionID();
    static int32_t peekNextActionID();

protected:
    // The rules text for the card with the further markers resolved as well.
    std::string resolveTextFor(const Card* card, const MessageParameterList& further) const;

private:
    RuleSetData* getRuleSetOf(int32_t key) const;
    void setRuleSetOf(int32_t key, const RuleSetData* ruleSet);
    Message& presentationName();
    bool appendInherited(ActionList& actions, int32_t kind, bool playActions);
    void resolveInheritedArchetypes();
    // The parts of the records of versions 1 to 8.
    bool readOldRuleSets(BinaryStream& stream, int32_t version, std::initializer_list<int32_t> keys);
    bool readOldIntegers(BinaryStream& stream, std::initializer_list<int32_t> keys);
    bool readOldFlags(BinaryStream& stream, std::initializer_list<int32_t> keys);
    bool readOldFields(BinaryStream& stream, int32_t version);
    bool readOldTrailingFields(BinaryStream& stream, int32_t version);

    int32_t mActionID = 0;
    std::unique_ptr<Message> mPresentationName;
    ValueData mMessageValue;
    InheritsMap mInheritsMap;
    std::map<int32_t, std::vector<Archetype*>> mInheritedArchetypes;
    bool mInheritedResolved = false;
    IntValueMap mValueMap;

    static int32_t sActionIDCounter;
};
