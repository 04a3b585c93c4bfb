#pragma once

#include "common/command/commandobjectlist.h"
#include "common/game/cardlist.h"
#include "common/game/hasinstalledactions.h"
#include "common/game/playelement.h"
#include "common/property/action.h"
#include "common/sort/sortable.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Action;
class Archetype;
class AttributeModifier;
class EvaluationEnvironment;
class FormatSpecificData;
class PilePlayArea;
class Player;
class ValidAttrModFilter;
class ValueData;

// One physical card in a match, bound to its card definition. A card whose
// definition this side does not know is unloaded. Properties the card does
// not carry itself are those of its definition, as the owning player's
// account sees it in the match's league.
class Card : public PlayElement, public HasInstalledActions, public Sortable
{
public:
    static constexpr int32_t kClassID = 168;

    // Property keys the card reads itself.
    static constexpr int32_t kTitleKey = 1;
    static constexpr int32_t kKeywordsKey = 2;
    static constexpr int32_t kSubtitleKey = 5;
    static constexpr int32_t kCardTypeKey = 28;
    static constexpr int32_t kSetKey = 73;
    static constexpr int32_t kSuppressEffectKey = 162;
    static constexpr int32_t kDynamicKeywordKey = 220;
    static constexpr int32_t kKeywords2Key = 326;
    static constexpr int32_t kKeywords3Key = 327;
    static constexpr int32_t kDynamicSuppressEffectKey = 357;
    static constexpr int32_t kReplacementNameKey = 766;

    Card() = default;
    // The modifiers still listed are not deleted here.
    ~Card() override = default;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 5; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "Card"; }

    // Property look-up with the fall-back to the definition. A card without a
    // definition answers no property at all.
    bool getProperty(int32_t key, ValueData& value) const override;
    // Lists sort and filter cards by the same look-up.
    bool getSortValue(int32_t key, ValueData& value) const override { return getProperty(key, value); }
    // Asserts a definition unless the card is a player card; a player card
    // answers from its own set only.
    bool getPropertyPointer(int32_t key, ValueData*& value) const override;
    // Posts the change to the user interface, also when the value is the one
    // already stored.
    bool setProperty(int32_t key, const ValueData& value) override;
    bool hasProperty(int32_t key) const override;

    // Appends this card, then the cards it holds.
    void collectAllCards(CardList& cards) override;

    // Entering a match under the given element id, replacing an element
    // registered there, or with a fresh element id.
    virtual bool addCardToGame(Game* game, int32_t playerID, int32_t elementID);
    virtual bool addCardToGameForPlayer(Game* game, int32_t playerID);

    // Play state, attachment and discard
    static constexpr int32_t kTurnEnteredPlayKey = 625;
    static constexpr int32_t kEnteredPlayAttributeKey = 627;
    static constexpr int32_t kEnteredPlayValueKey = 731;
    bool isInPlay() const { return mInPlay; }
    // In play and among the cards of the game's play areas.
    virtual bool isInPlayInGame();
    virtual void setInPlay(bool inPlay) { mInPlay = inPlay; }
    // Notes the turn, keeps a positive attribute 627 as property 731 and
    // lets the game install the card's actions; the card needs a definition.
    virtual bool enterPlay(EvaluationEnvironment* environment);
    // Drops every modifier of the card and lets the game drop the card's
    // effects. The value is not used.
    virtual bool leavePlay(const ValueData* value);
    virtual bool leavePlayAndConfirm(const ValueData* value);
    // Appends the held elements of the containment type that are cards.
    void getContainedCards(int32_t containmentType, CardList& cards);
    // Movement goes through the hooks, which the generic card leaves empty:
    // the game layer's card moves itself there.
    virtual bool moveToElement(PlayElement* element);
    virtual bool moveHook(PlayElement* element, int32_t mode);
    virtual bool discardMoveHook(PlayElement* element, int32_t mode);
    virtual bool spareMoveHook(PlayElement* element, int32_t mode);
    // Held by a card, the card is borne by it (display action 114), leaving
    // the modifiers and commands it left with a former bearer card; any
    // other element is moved into.
    virtual bool attachTo(PlayElement* element);
    // Takes the card's modifiers off a bearer card and sends the card to its
    // owner's discard pile.
    virtual bool detachFrom(PlayElement* element);
    // The cards the card bears go to the discard pile, then the card itself
    // through discardMoveHook. The value is not used.
    virtual bool discard(const ValueData* value);
    // As discard, with the card itself moved by moveToElement; false, doing
    // nothing, while the card is being discarded already.
    virtual bool moveToDiscardPile();
    // Sends every card below this one to its discard pile, the last
    // collected first.
    virtual void discardAttachedCards();
    // Takes every card below this one out of its container, the last
    // collected first; the cards stay in the game, held by nothing.
    void releaseContainedCards();
    // Takes the owner's next element number and enters the card in the
    // game's clone map under it.
    virtual int32_t takeNewElementID();
    // Display action 121, and the number leaves the game's clone map.
    virtual bool removeCardFromGame(int32_t number);

    // Keyword text: a pattern ("!" in front asks for its absence) matched,
    // ignoring case, as one comma-separated entry of the text. The key is
    // not used.
    virtual bool parseKeywords(int32_t key, const ValueData& pattern, const ValueData& text);
    virtual bool keywordTextContains(const ValueData& pattern);
    // Adds the value to the key's property: an expression is evaluated
    // first; keyword texts are joined with a space and stored as keywords;
    // integers are summed. The value is changed in place.
    virtual bool installKey(int32_t key, ValueData& value);

    virtual void addPair(int32_t first, int32_t second);
    virtual void removePair(int32_t first, int32_t second);
    const std::vector<std::pair<int32_t, int32_t>>& getPairs() const { return mPairList; }

    // The card's own or dynamic keyword, else one that the player's holder
    // card maps onto this card.
    virtual bool hasKeywordForPlayer(int32_t keywordID, Player* player);
    // One of the dynamic-keyword modifiers this card holds for the target
    // carries the keyword.
    virtual bool checkDynamicMappedKeywords(Card* target, int32_t keywordID);

    // Asserts a definition.
    virtual int32_t getDisplayStyle() const;

    // Binds the card to the definition and installs its actions; an id the
    // archetype store does not know leaves the card unloaded.
    virtual void setArchetypeID(int32_t archetypeID);
    // Drops the binding and the actions the definition installed.
    virtual void clearArchetype();
    int32_t getArchetypeID() const { return mArchetypeID; }
    // The card's definition; null for an unloaded card.
    Archetype* getInstanceData() const { return mArchetype; }

    // The name for texts: "a card" for an unloaded card, the player's name
    // for a holder card, else the replacement name, the title or "this card".
    virtual std::string& getName(std::string& name) const;
    // The name in the card-title markup that names the card's element id.
    virtual std::string& getNameMarkup(std::string& markup) const;
    // As the name markup, with ", " and the subtitle after the name.
    virtual std::string& getTitleMarkup(std::string& markup) const;
    // A holder card answers its player's possessive name; any other card its
    // name with the possessive ending of the client's language.
    virtual std::string& getPossessiveName(std::string& name) const;
    // A holder card answers its player's pronoun of the form, any other card
    // its definition's; empty without a definition.
    virtual std::string& getPronoun(int32_t form, std::string& pronoun) const;

    // The card-type property (key 28); null without a definition or value.
    ValueData* getCardTypeValue() const;
    virtual bool matchesCardType(int32_t type, const ValueData* cardTypeValue) const;
    virtual bool isCardType(int32_t type) const;
    // Property 73 as an integer; 0 for a player card.
    virtual int32_t getSet() const;
    // The card stands for its owning player.
    virtual bool isPlayerCard() const;

    // Diagnostics: the title line in the general log while the game traces,
    // with flag 1 followed by the card's actions.
    virtual void dump(int32_t flag);
    virtual std::string& describe(std::string& text) const;

    // Keyword ids (bit 31 of an id asks for the keyword's absence).
    virtual void addKeyword(int32_t keywordID);
    virtual void addKeyword(const ValueData& keyword);
    virtual void removeKeyword(int32_t keywordID);
    virtual void removeKeyword(const ValueData& keyword);
    virtual bool hasKeyword(int32_t keywordID);
    // An integer list has the keyword when any of its ids has.
    virtual bool hasKeyword(const ValueData& keyword);
    // A dynamic-keyword modifier of the card in play carries the keyword.
    virtual bool checkDynamicKeywords(int32_t keywordID);
    virtual bool hasDynamicSuppressEffect(int32_t effectID);
    virtual void refreshDynamicKeywords();
    // Calculates the dynamic-keyword modifiers and posts the keywords they
    // add to the card's own, without storing them.
    virtual void calculateDynamicKeywords(EvaluationEnvironment* environment);
    // The keywords without the not-flag, each once: the card's own unless
    // its game text is suppressed, then those of its dynamic modifiers.
    void getKeywordList(std::vector<int32_t>& keywords);

    // Attribute modifiers and attribute calculation
    static constexpr int32_t kModifierTextKey = 300;
    static constexpr int32_t kGenericIDKey = 574;
    static constexpr int32_t kCardsInHandKey = 757;
    // The key's list of modifiers, created empty when absent; always true.
    bool getModifierList(int32_t key, std::vector<AttributeModifier*>*& modifiers);
    // The key's modifiers, without creating a list for it (an empty list is
    // archived with the card).
    const std::vector<AttributeModifier*>& getModifiers(int32_t key) const;
    // The card owns the modifier from here on.
    virtual bool addModifier(int32_t key, AttributeModifier* modifier, EvaluationEnvironment* environment);
    // Disables and deletes a listed modifier; an unlisted one changes nothing.
    virtual void removeModifier(int32_t key, AttributeModifier* modifier, EvaluationEnvironment* environment);
    // The modifiers of the source card; the flag is not used.
    virtual void removeModifiersFrom(int32_t key, const Card* sourceCard, bool flag);
    virtual bool removeModifiersFromAllKeys(const Card* sourceCard, bool flag);
    // The keys that have a list of modifiers, ascending.
    std::vector<int32_t> getModifiedKeys() const;
    virtual void removeAllModifiers(int32_t key);
    virtual void removeAllModifiers();
    // Appends the modifiers of the source card, by ascending key.
    virtual bool collectModifiersFrom(const Card* sourceCard, std::vector<AttributeModifier*>& modifiers);
    bool hasModifierFrom(const Card* sourceCard) const;
    // Empties the key's list; the dynamic-keyword modifiers are only dropped
    // from it, all others deleted.
    virtual void clearModifiers(int32_t key);
    // Deletes every modifier, forgets the action uses and recomputes.
    virtual void resetModifiersAndUses();
    // The attribute: the card's own integer property, else the base value,
    // combined with the values of the key's active modifiers by the mode (1
    // add, 2 maximum, 3 minimum, 4 replace, 5 replace unless 0). A change is
    // posted to the user interface; modified tells whether a modifier
    // changes the attribute. The extra flag is not used.
    virtual int32_t calculateAttribute(EvaluationEnvironment* environment, int32_t key, int32_t baseValue, int32_t mode,
                                       bool& modified, bool extraFlag, bool allowNegative);
    // As above; negative results are 0.
    virtual int32_t calculateAttribute(EvaluationEnvironment* environment, int32_t key, int32_t baseValue,
                                       int32_t mode);
    int32_t calculateAttributeUncached(EvaluationEnvironment* environment, int32_t key, int32_t baseValue,
                                       int32_t mode, bool& modified);
    // The game layer recomputes its cached attributes here.
    virtual bool updateAttributes(EvaluationEnvironment* environment);
    void updateAttributesUncached(EvaluationEnvironment* environment);
    void setBypassAttributeCache(bool bypass) { mBypassAttributeCache = bypass; }
    bool isBypassingAttributeCache() const { return mBypassAttributeCache; }
    // The element id for key 574, the hand size for key 757, else the
    // card's integer property (0 when there is none).
    virtual int32_t getAttributeValue(int32_t key, EvaluationEnvironment* environment);
    // The card's value of the key, or an active modifier's, is in the list.
    virtual bool attributeValueIn(int32_t key, const ValueData& values, EvaluationEnvironment* environment);
    virtual void addAttrModFilter(const ValidAttrModFilter* filter);
    // Removes and deletes the filters that the card installed.
    virtual void removeAttrModFiltersFrom(const Card* card);
    virtual bool passesAttrModFilters(const AttributeModifier* modifier, EvaluationEnvironment* environment);
    // Modifiers this card holds on behalf of other cards, by target element id.
    virtual bool addMappedModifier(int32_t targetID, int32_t key, AttributeModifier* modifier,
                                   EvaluationEnvironment* environment);
    virtual bool removeMappedModifier(int32_t targetID, int32_t key, AttributeModifier* modifier,
                                      EvaluationEnvironment* environment);
    // The sum of the active mapped modifiers of the target and key.
    virtual int32_t calculateMappedModifier(Card* target, int32_t key, EvaluationEnvironment* environment);
    // The elements this card holds mapped modifiers of the key for.
    std::vector<int32_t> getMappedTargetIDs(int32_t key) const;
    virtual void calculateMappedDynamicKeywords(EvaluationEnvironment* environment);
    // Display actions 104 and 123, except in a server that plays no game of
    // its own.
    virtual void notifyPropertyChanged(int32_t key, const ValueData& value, bool flag);
    virtual void notifyMappedPropertyChanged(Card* target, int32_t key, const ValueData& value, bool flag);
    // Property 300, replaced by the last text modifier whose source card is
    // in play, in lower case.
    virtual void getModifierText(std::string& text);

    // Actions, costs, effects and targets
    static constexpr int32_t kDefaultPlayActionID = 10001;
    // The definition's play actions, then those borrowed under the kind; a
    // player card has none. A card without definition is a fatal error.
    virtual bool getArchetypePlayActions(ActionList& actions, int32_t kind);
    // As above; the default play action when there is none.
    virtual bool getPlayActions(ActionList& actions, int32_t kind);
    // The installed actions, then, unless a player card, the borrowed play
    // actions of kind 3 and the play actions.
    virtual bool getActions(ActionList& actions);
    // The non-virtual form, which lists the actions first and answers the
    // same, is left out: listing them changes nothing.
    virtual Action* getDefaultAction();
    bool isPlayAction(const Action* action);
    // The card's own action of the id, else the action store's.
    Action* getActionByID(int32_t actionID);
    // Every action with the element on whose behalf the card plays it.
    virtual bool collectActionSources(std::vector<std::pair<Action*, int32_t>>& sources);
    // The play actions of the definitions borrowed under the kind; kind 1
    // adds nothing.
    void addExtraActions(ActionList& actions, int32_t kind);
    // All actions of the definitions borrowed under the kind.
    void addAllExtraActions(ActionList& actions, int32_t kind);
    // The action comes from a card this card inherited from.
    bool isInheritedAction(const Action* action);

    // Sorts the actions into those playable now and those that are not;
    // automatic actions and actions whose basic preconditions fail go into
    // neither list.
    virtual bool getAvailableActions(ActionList& available, ActionList& unavailable,
                                     EvaluationEnvironment* environment);
    // The game layer decides; the generic card plays everything.
    virtual bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag);
    virtual bool hasPlayableAction(EvaluationEnvironment* environment);
    // The first playable play action after the first one; null when none.
    virtual Action* getAlternativePlayableAction(EvaluationEnvironment* environment);
    // Plays that an effect starts
    // The play action that rules never play on a card.
    static constexpr int32_t kSkippedPlayActionID = 99000016;
    // The last play action of kind 3, but for the skipped one, that the card
    // accepts in a precondition test on a copy of the environment (with the
    // action and the card, the phase ignored); count grows by one for each
    // accepted action. Null when none is accepted.
    Action* lastPlayableAction(EvaluationEnvironment* environment, int32_t& count);
    // The play action that plays the card without its effects; the generic
    // card has none, and the game layer decides.
    virtual Action* getNoEffectPlayAction() { return nullptr; }
    virtual bool canPlayForPlayer(const ValueData* ignored, Player* player);
    // The generic card asks its play actions and answers false.
    virtual bool canPlay(const ValueData* ignored, Player* player, EvaluationEnvironment* environment);
    // True when every command may run now; an empty list may.
    virtual bool checkCommandPreconditions(EvaluationEnvironment* environment, const CommandObjectList& commands);

    virtual bool checkCosts(Action* action, EvaluationEnvironment* environment);
    // Logs the call, then evaluates the action's cost rules as the form below;
    // the list is left as it is, the cost command objects land in the
    // environment's cost list. The callers of the rules go through this form.
    bool getCardActionCosts(Action* action, CommandObjectList& costs, EvaluationEnvironment* environment);
    // Evaluates the action's cost rules, so that the cost command objects land
    // in the environment's cost list.
    virtual bool getCardActionCosts(Action* action, EvaluationEnvironment* environment);
    // Evaluates the effect rules of the action, or of all play actions for a
    // play action, so that the effect command objects land in the
    // environment's effect list.
    virtual bool getCardActionEffects(Action* action, EvaluationEnvironment* environment);
    // The last number that the dynamic costs of the definition's attachments
    // produce; 0 when there is none.
    virtual int32_t getCardPlayCosts(EvaluationEnvironment* environment);
    // Narrows the targets to those the environment's current action accepts;
    // an empty list starts from every card of the game.
    virtual bool getValidTargets(CardList& targets, EvaluationEnvironment* environment);
    // Drop targets of a drag: the element ids the card could be played onto
    // for the player. The generic card names none and answers false; the
    // game layer's card lists the targets of its first playable action.
    virtual bool getValidTargetsFroDragWithEnv(IntegerList& elementIDs, Player* player,
                                               EvaluationEnvironment* environment);
    // Play windows: the drop targets of a drag that plays the action for
    // the player, as element ids, in the player's environment with this card
    // as origin.
    virtual bool getValidTargetsForDrag(IntegerList& elementIDs, Player* player, Action* action);
    virtual bool validateTransfer(Action* action, EvaluationEnvironment* environment);
    virtual bool evaluatePreventBy(Action* action, EvaluationEnvironment* environment);
    // Whether the action's prevent-by rules can be paid now.
    virtual bool checkPreventBy(int32_t actionID, EvaluationEnvironment* environment);
    // Card-play hooks for the game layer: whether the player meets the basic
    // preconditions of playing the card (the generic card always does), and
    // the start of the question who prevents the action (nothing here).
    virtual bool checkBasicPreconditions(Player* player, EvaluationEnvironment* environment, bool flag) { return true; }
    virtual void playStateHook(int32_t actionID) {}
    // Further card-play hooks for the game layer, which the generic card
    // answers plainly and nothing asks yet.
    virtual bool playHook() { return true; }
    virtual bool secondPlayHook() { return true; }
    virtual bool playActionHook() { return false; }
    virtual bool discardHook() { return false; }
    virtual int32_t costHook() { return 0; }
    virtual int32_t attributeHook() { return 0; }
    virtual int32_t secondAttributeHook() { return 0; }

    // The element on whose behalf the card plays the action; the card itself
    // unless the action is borrowed.
    int32_t getActionSource(int32_t actionID) const;
    void addBorrowedAction(int32_t originID, int32_t actionID);
    void removeBorrowedAction(int32_t originID, int32_t actionID);
    void markActionUsed(const Action* action);
    bool isActionUsed(const Action* action) const;
    void clearActionUse(const Action* action);
    // The new count of uses of the pair.
    virtual int32_t incrementActionUse(int32_t actionID, int32_t secondKey);
    // The recorded uses of the pair; false when the pair has no record.
    bool getActionUseCount(int32_t actionID, int32_t secondKey, int32_t& count) const;
    // Zeroes the counts of the actions whose value key 3 is the value.
    virtual bool resetActionUses(int32_t value);

    // Borrows the definitions the format data lists under the kind; kind 4
    // also installs their actions on the card.
    virtual bool addActionArchetypes(FormatSpecificData* data, int32_t kind);
    // Installs the actions of the definition's attachments; false without a
    // definition.
    virtual bool installDynamicActions();
    // Installs the other card's actions on this card and the game, once per
    // definition.
    virtual void inheritActionsFrom(Card* card);
    virtual void removeInheritedActions();

protected:
    // Whether the current turn's machine is playing a single card: its
    // actions are then offered without their phase and in-play checks.
    bool isPlayingSingleCard() const;
    // Runs the effect rules of the action, or of every play action for a play
    // action, with the action's origin in the environment; the phase of each
    // is checked when asked.
    bool evaluateActionEffects(Action* action, EvaluationEnvironment* environment, bool checkPhase);

private:
    // Binds the environment to the card's game, owner and the card itself.
    void prepareEnvironment(EvaluationEnvironment& environment) const;
    // Attribute calculation: the attribute re-read bypassing the cache after
    // modifiers of the key were removed.
    void refreshAttribute(int32_t key);
    // Calculates the modifier with this card as the environment's origin.
    bool calculateAsOrigin(AttributeModifier* modifier, EvaluationEnvironment* environment, int32_t& value,
                           bool& changed);
    // "Checking Dynamic Modifier" while the game traces.
    void traceModifierCheck(const AttributeModifier* modifier) const;
    std::vector<int32_t> mappedModifierIDs(int32_t targetID, int32_t key) const;
    // Whether the mapped modifier is active or changed; its value in value.
    bool calculateMapped(Card* target, AttributeModifier* modifier, EvaluationEnvironment* environment,
                         int32_t& value);
    // Actions: the action followed by the extra actions whose target rules
    // also decide targets and transfers.
    void collectTargetingActions(Action* action, ActionList& actions);
    // A line in the general log of the card's game, if it has one.
    void logToGame(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // The game's general log is written.
    bool isTracing() const;
    bool isGameTextSuppressed() const;
    // The owning player's account, 0 without a player.
    int32_t getOwnerAccountID() const;
    // Play state: sends the borne cards to their discard piles while the
    // card counts as being discarded; the discard pile of the owning player,
    // who must exist and have one.
    PilePlayArea* discardBorneCards();
    void writeInstalledActions(BinaryStream& stream) const;
    void readInstalledActions(BinaryStream& stream);
    void readModifiers(BinaryStream& stream);
    // Filters and game text: the attributes recomputed once filters went;
    // the definition's actions taken off the card and the game.
    void recalculateAfterFilterRemoval();
    void uninstallInheritedActions(Archetype* definition);

    int32_t mArchetypeID = 0;
    Archetype* mArchetype = nullptr;
    // Shown only by the diagnostics of a card without definition.
    bool mPIS = false;
    bool mInPlay = false;
    bool mBeingDiscarded = false;
    std::map<int32_t, int32_t> mUseMap;
    std::map<std::pair<int32_t, int32_t>, int32_t> mActionIntIDMap;
    std::map<std::pair<int32_t, int32_t>, int32_t> mPlayerActionIDPairMap;
    // Definitions whose actions the card borrows, by kind.
    std::map<int32_t, std::vector<Archetype*>> mActionArchetypes;
    bool mBypassAttributeCache = false;
    std::vector<int32_t> mUsedActions;
    // (origin element id, action id) of the actions played for another element.
    std::vector<std::pair<int32_t, int32_t>> mBorrowedActions;
    // The modifiers acting on the card by the key they modify; the card
    // deletes a modifier when it removes it.
    std::map<int32_t, std::vector<AttributeModifier*>> mAttrMods;
    std::vector<int32_t> mAttrModFilterIDs;
    std::vector<int32_t> mFilteredModIDs;
    // (action id, second key) -> uses.
    std::map<std::pair<int32_t, int32_t>, int32_t> mActionUseCounts;
    // Target element id -> property key -> ids of the modifiers this card
    // holds for that target.
    std::map<int32_t, std::map<int32_t, std::vector<int32_t>>> mMappedModifiers;
    std::vector<std::pair<int32_t, int32_t>> mPairList;
    int32_t mDynamicKeywordCount = 0;
};
