#pragma once

#include "common/all/persistentcomponent.h"
#include "common/all/valuedata.h"
#include "common/command/commandobjectlist.h"
#include "common/game/cardlist.h"
#include "common/messages/messageparameters.h"
#include "common/rules/environmentkey.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Action;
class Card;
class CommandObject;
class Game;
class PlayElement;
class Player;

// The typed accessor pairs of the keyed values, each named after its key.
#define HV_ENVIRONMENT_BOOL_KEY(Name)                                   \
    bool get##Name() const { return getBool(k##Name##Key); }            \
    void set##Name(bool value) { setBool(k##Name##Key, value); }
#define HV_ENVIRONMENT_INT_KEY(Name)                                    \
    int32_t get##Name() const { return getInt(k##Name##Key); }          \
    void set##Name(int32_t value) { setInt(k##Name##Key, value); }
#define HV_ENVIRONMENT_CARD_KEY(Name)                                   \
    Card* get##Name() const { return getCard(k##Name##Key); }           \
    void set##Name(const PlayElement* element) { setElement(k##Name##Key, element); }
#define HV_ENVIRONMENT_CARD_LIST_KEY(Name, Element)                               \
    void get##Name(CardList& cards) const { getCardList(k##Name##Key, cards); }   \
    void set##Name(const CardList& cards) { setCardList(k##Name##Key, cards); }   \
    void add##Element(const Card* card) { addToCardList(k##Name##Key, card); }

// The context a rule is evaluated in: the game, the origin card, targets 1
// and 2, the acting player, keyed values and the command objects that the
// evaluation builds, filed as costs or effects. Cards and commands are held
// by element id and resolved through the game when asked; ids that no longer
// resolve are skipped. A keyed value this environment lacks is read from its
// parent, which must outlive it. The environment also carries the nesting
// depth and switches of the rule trace.
class EvaluationEnvironment : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 170;

    EvaluationEnvironment() = default;
    EvaluationEnvironment(const EvaluationEnvironment&) = delete;
    EvaluationEnvironment& operator=(const EvaluationEnvironment&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 17; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "EvaluationEnvironment"; }

    // Takes the given environment's game, origin, targets, player,
    // require-in-play flag, parent and a copy of its keyed values. Evaluation state, command lists,
    // messages, card lists and trace state stay this environment's own.
    void copyFrom(const EvaluationEnvironment* environment);
    // Takes the given environment's game, origin, targets and player and
    // makes it the parent, from which every key missing here is read.
    void inheritFrom(EvaluationEnvironment* environment);
    // Takes over every keyed value it would read from its parents and forgets
    // the parent, so that it no longer depends on the environments it came
    // from; every key answers as before.
    void detachFromParent();

    // Keyed values. A key present here answers from here even when it holds
    // another type (0, false, empty); a missing key is asked of the parent.
    // Setters and removeKey act on this environment only.
    int32_t getInt(int32_t key) const;
    bool getBool(int32_t key) const;
    std::string getString(int32_t key) const;
    bool getValue(int32_t key, ValueData& value) const;
    bool hasKey(int32_t key) const;
    void setInt(int32_t key, int32_t value);
    void setBool(int32_t key, bool value);
    void setString(int32_t key, const std::string& value);
    void setValue(int32_t key, const ValueData* value);
    void removeKey(int32_t key);
    // The card whose element id the key holds; null for 0, an unknown id or
    // an element that is no card.
    Card* getCard(int32_t key) const;

    Player* getSelectedPlayer() const;
    void setSelectedPlayer(const Player* player);
    Action* getCurrentAction() const;
    void setCurrentAction(const Action* action);
    HV_ENVIRONMENT_INT_KEY(LastPlayedAction)
    HV_ENVIRONMENT_BOOL_KEY(WithEnterState)
    HV_ENVIRONMENT_BOOL_KEY(TargetMissing)
    HV_ENVIRONMENT_BOOL_KEY(Target2Missing)
    HV_ENVIRONMENT_CARD_KEY(LastPlayedCard)
    // Key 8, or the current turn's event while the key holds 0.
    int32_t eventID() const;
    void setEventID(int32_t eventID) { setInt(kEventIDKey, eventID); }
    HV_ENVIRONMENT_BOOL_KEY(TestingPreconditions)
    std::string getPreventByResult() const { return getString(kPreventByResultKey); }
    void setPreventByResult(const std::string& text) { setString(kPreventByResultKey, text); }
    void getRevealedCards(CardList& cards) const { getCardList(kRevealedCardsKey, cards); }
    void setRevealedCards(const CardList& cards) { setCardList(kRevealedCardsKey, cards); }
    bool isRevealedCard(const Card* card) const;
    HV_ENVIRONMENT_CARD_LIST_KEY(MultiActionTargets, MultiActionTarget)
    HV_ENVIRONMENT_CARD_LIST_KEY(CostCards, CostCard)
    void clearCostCards() { setCardList(kCostCardsKey, {}); }
    HV_ENVIRONMENT_BOOL_KEY(Force)
    HV_ENVIRONMENT_BOOL_KEY(Responding)
    HV_ENVIRONMENT_BOOL_KEY(DependentAction)
    HV_ENVIRONMENT_BOOL_KEY(KeepAllTargets)
    HV_ENVIRONMENT_BOOL_KEY(NoEmit)
    HV_ENVIRONMENT_INT_KEY(MultiActionNum)
    HV_ENVIRONMENT_INT_KEY(CustomNumber)
    HV_ENVIRONMENT_BOOL_KEY(IgnorePhase)
    HV_ENVIRONMENT_BOOL_KEY(PlayabilityCheck)
    HV_ENVIRONMENT_BOOL_KEY(ModifierFlag)
    HV_ENVIRONMENT_BOOL_KEY(Discarding)
    HV_ENVIRONMENT_INT_KEY(CustomNumber2)
    HV_ENVIRONMENT_BOOL_KEY(TargetRequested)
    HV_ENVIRONMENT_BOOL_KEY(WillExpire)
    HV_ENVIRONMENT_CARD_KEY(LastEventCard)
    // Key 31, or the last owner card the current turn keeps.
    Card* getLastOwner() const;
    void setLastOwner(const PlayElement* element) { setElement(kLastOwnerKey, element); }
    HV_ENVIRONMENT_BOOL_KEY(IgnorePlayer)
    HV_ENVIRONMENT_CARD_KEY(DynamicCard)
    Player* getEventPlayer() const;
    void setEventPlayer(const Player* player);
    HV_ENVIRONMENT_BOOL_KEY(TargetGotten)
    HV_ENVIRONMENT_BOOL_KEY(ReturnProcessed)
    HV_ENVIRONMENT_BOOL_KEY(DoingPreventBy)
    HV_ENVIRONMENT_CARD_KEY(DynamicCard2)
    HV_ENVIRONMENT_CARD_LIST_KEY(CustomCardList, CustomCard)
    HV_ENVIRONMENT_BOOL_KEY(CustomCommand)
    HV_ENVIRONMENT_INT_KEY(AlternateDuration)
    HV_ENVIRONMENT_BOOL_KEY(CostResponse)
    HV_ENVIRONMENT_BOOL_KEY(SkipPayingCosts)
    HV_ENVIRONMENT_CARD_KEY(MoveOriginCard)
    HV_ENVIRONMENT_CARD_KEY(DiscardCauseCard)
    void getTargetCandidates(CardList& cards) const { getCardList(kTargetCandidatesKey, cards); }
    void setTargetCandidates(const CardList& cards) { setCardList(kTargetCandidatesKey, cards); }
    bool getRandomTargets(ValueData& targets) const { return getValue(kRandomTargetsKey, targets); }
    void setRandomTargets(const ValueData& targets) { setValue(kRandomTargetsKey, &targets); }
    HV_ENVIRONMENT_INT_KEY(CardsDiscarded)
    HV_ENVIRONMENT_INT_KEY(CardsDrawn)
    HV_ENVIRONMENT_CARD_KEY(LastActionSource)
    HV_ENVIRONMENT_CARD_KEY(LastActionTarget)
    HV_ENVIRONMENT_CARD_KEY(LastActionPlayer)
    HV_ENVIRONMENT_CARD_KEY(Target3)
    HV_ENVIRONMENT_CARD_KEY(Target4)
    HV_ENVIRONMENT_CARD_KEY(OriginObject)
    HV_ENVIRONMENT_CARD_KEY(QueryIterator)
    HV_ENVIRONMENT_CARD_KEY(MacroTarget)

    // Identity. Every getter that resolves an element asserts the game.
    Game* getGame() const;
    void setGame(Game* game) { mGame = game; }
    // Without an origin card, takes the card of the action the current state
    // resolves and keeps it.
    Card* getOriginCard();
    void setOriginCard(const PlayElement* element);
    PlayElement* getTarget() const;
    Card* getTargetCard() const;
    void setTarget(const PlayElement* element);
    PlayElement* getTarget2() const;
    Card* getTarget2Card() const;
    void setTarget2(const PlayElement* element);
    Player* getPlayer() const { return mPlayer; }
    void setPlayer(Player* player) { mPlayer = player; }
    // The owner of target 1 when it is a card.
    Player* getTargetPlayer() const;
    // Stores the id by the play-area code: target, target 2, the dynamic cards
    // or targets 3 and 4.
    void SetTargetFromPlayAreaTarget(int32_t playAreaCode, int32_t elementID);

    // Candidate or chosen cards for the two targets.
    void setTarget1CardList(const CardList& cards);
    void setTarget2CardList(const CardList& cards);
    CardList& getTarget1CardList() { return mTarget1CardList; }
    CardList& getTarget2CardList() { return mTarget2CardList; }
    // Drops a card that is being deleted from both target lists; the
    // iteration over target 1 goes on at the card it stood at.
    void forgetCard(const Card* card);
    // Moves target 1 on to the next card of the target-1 list; null and no
    // target after the last.
    PlayElement* nextTarget();
    // Target acquisition: an existing target is kept; with key 4 set the
    // target is the current state's selection and the call answers null;
    // otherwise the valid targets of the origin card that pass the cost check
    // become the candidates and the first (for target 2 the second of
    // several) the target.
    PlayElement* getTargetWithEnterState();
    PlayElement* getTargetWithEnterStateWithText(int32_t text);
    PlayElement* getTarget2WithEnterState();
    PlayElement* getTarget2WithEnterStateWithText(int32_t text);
    // Target choice: whether the costs of this environment's current action,
    // built by its origin card in the child (which holds the candidate as a
    // target), can be paid; the trace names the candidate under the label.
    bool passesCostCheck(EvaluationEnvironment& child, Card* candidate, const char* checkingLabel);

    // Produced command objects.
    int32_t getCurrentEvaluationState() const { return mCurrentEvaluationState; }
    void setCurrentEvaluationState(int32_t state) { mCurrentEvaluationState = state; }
    void resetCurrentEvaluationState() { mCurrentEvaluationState = 0; }
    // Files the command as a cost or an effect by the evaluation state; any
    // other state is an error in the caller.
    void addCommandObject(CommandObject* commandObject);
    void getCostCommandObjects(CommandObjectList& commands) const;
    void getEffectCommandObjects(CommandObjectList& commands) const;
    void clearCostCommandObjects() { mCostCommandObjects.clear(); }
    void clearEffectCommandObjects() { mEffectCommandObjects.clear(); }
    void deleteCostCommandObjects();
    void deleteEffectCommandObjects();

    // Messages and other values.
    MessageParameterList& getMessageParts() { return mMessageParts; }
    void addMessagePart(const std::string& key, const std::string& value);
    void addMessage(const std::string& message);
    void clearMessageList() { mMessageList.clear(); }
    // With key 20 set the message list is emptied first.
    void getMessageList(std::vector<std::string>& messages);
    ValueData* getPreconditionValue() { return &mPreconditionValue; }
    void setPreconditionValue(const ValueData& value) { mPreconditionValue.copyFrom(value); }
    bool getRequireInPlay() const { return mRequireInPlay; }
    void setRequireInPlay(bool requireInPlay) { mRequireInPlay = requireInPlay; }

    // The rule trace: indented lines in the game's general log, written while
    // the environment's debugging flag and the game's general log are on. A
    // level opens two columns deeper than the lines around it and holds its
    // lines four columns deeper; the depth moves whether or not lines are
    // written, and a nesting deeper than 1000 columns stops the evaluation.
    void traceBegin(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void traceEnd(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Written only while count tracing is enabled.
    void countTrace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void traceValue(const char* label, const ValueData& value);
    void traceValue(const ValueData& value);
    void traceBracketed(const std::string& text);
    void traceCard(const char* label, const Card* card);
    void traceCardList(const char* label, const CardList& cards);
    void enableDebugging() { mDebuggingEnabled = true; }
    void enableCountTracing() { mCountTracingEnabled = true; }
    void disableCountTracing() { mCountTracingEnabled = false; }
    int32_t getDepth() const { return mDepth; }

private:
    const ValueData* findValue(int32_t key) const;
    void setElement(int32_t key, const PlayElement* element);
    void getCardList(int32_t key, CardList& cards) const;
    void setCardList(int32_t key, const CardList& cards);
    void addToCardList(int32_t key, const Card* card);
    IntegerList getIntegerList(int32_t key) const;
    Card* resolveCard(int32_t elementID) const;
    void resolveCommands(const IntegerList& ids, CommandObjectList& commands) const;
    void deleteCommands(IntegerList& ids);

    PlayElement* acquireTarget(bool withText, int32_t text);
    PlayElement* acquireTarget2(bool withText, int32_t text);
    void queryValidTargets(CardList& candidates);

    bool isTracing() const;
    void writeTraceLine(int32_t depth, const char* text);
    void writeTraceV(int32_t depth, size_t bufferSize, const char* format, va_list arguments);

    Game* mGame = nullptr;
    int32_t mOriginCardID = 0;
    int32_t mTargetID = 0;
    int32_t mTarget2ID = 0;
    Player* mPlayer = nullptr;
    int32_t mCurrentEvaluationState = 0;
    IntegerList mCostCommandObjects;
    IntegerList mEffectCommandObjects;
    MessageParameterList mMessageParts;
    std::vector<std::string> mMessageList;
    CardList mTarget1CardList;
    CardList mTarget2CardList;
    size_t mCurrentTarget = 0;
    ValueData mPreconditionValue;
    bool mRequireInPlay = true;
    int32_t mDepth = 0;
    bool mDebuggingEnabled = true;
    bool mCountTracingEnabled = false;
    IntValueMap mKeyValueMap;
    EvaluationEnvironment* mParent = nullptr;
};

#undef HV_ENVIRONMENT_BOOL_KEY
#undef HV_ENVIRONMENT_INT_KEY
#undef HV_ENVIRONMENT_CARD_KEY
#undef HV_ENVIRONMENT_CARD_LIST_KEY
