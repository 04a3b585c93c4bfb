#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobjectlist.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>
#include <vector>

class Card;

// Lets one player pick values from a list (card names, numbers, keywords)
// and applies a rule to the cards the picks select: the cards whose property
// matches every picked value, or with "no automatic action" those that match
// none; or, told to act once per value, the rule runs once for each picked
// value against the origin card. The list is given, or computed from an
// expression over every card of the match. The state posts the pick-list
// dialog to the picking player and waits for the picks, which come from the
// dialog, from another seat or from the replay of a command log; it takes
// them only from the picking player, only values it offered and only as
// many as its bounds allow. The picks are announced and sent to the other
// seats, and a response state runs the commands the rule built; when that
// has ended the pick list ends.
class PickListState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 318;
    static constexpr int32_t kPickListDisplayActionType = 119;

    PickListState();
    explicit PickListState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    // Version 4 also keeps the list, the texts, the property, the flags and
    // the rule, without which a restored pick list could take no pick.
    int32_t getVersion() const override { return 4; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "PickListState"; }

    // Reads the map, computes the list and posts the dialog; true.
    bool enterState() override;
    // The commands of the picks have run: the pick list ends.
    bool restoreState() override;
    bool leaveState() override;

    // The picks of the player, in the order picked. Refused (false, with a
    // line in the match log) from another player, with a value that was not
    // offered (each offered value may be picked once) or with more or fewer
    // values than the bounds allow; otherwise the answer of pushing the state
    // that runs the rule's commands.
    bool receiveList(int32_t playerID, const std::vector<std::string>& values);

    int32_t getPickPlayerID() const { return mPickPlayerID; }
    int32_t getLowerBound() const { return mLowerBound; }
    int32_t getUpperBound() const { return mUpperBound; }
    // The card property the picked values are compared with.
    int32_t getPropertyKey() const { return mPropertyKey; }
    const std::vector<std::string>& getValues() const { return mValues; }
    bool isValueInt() const { return mValueIsInt; }
    bool isDoActionOnce() const { return mDoActionOnce; }
    bool isNoAutoAction() const { return mNoAutoAction; }

private:
    void readOfferedValues(const ValueData& list);
    void readNoAutoAction(const ValueData& flag);
    // The reason a pick is refused, written to the match log; true when the
    // pick is taken.
    bool takesPick(int32_t playerID, const std::vector<std::string>& values) const;
    // Tells every player and observer that the picking player picked the
    // text; nothing when the picking player is gone.
    void announcePick(const std::string& picked) const;
    // Evaluates the rule against the target in a fresh environment, the
    // custom number set when given, and appends the commands it built.
    void evaluateRule(Card* target, CommandObjectList& commands, const int32_t* customNumber = nullptr) const;
    void collectCommandsPerValue(const std::vector<std::string>& values, CommandObjectList& commands) const;
    void collectCommandsForMatchingCards(const std::vector<std::string>& values, CommandObjectList& commands) const;

    int32_t mPickPlayerID = 0;
    int32_t mOriginCard = 0;
    int32_t mLowerBound = 0;
    int32_t mUpperBound = 0;
    std::vector<std::string> mValues;
    int32_t mPropertyKey = 0;
    std::string mPickText;
    bool mNotClosable = false;
    bool mNoAutoAction = false;
    ValueData mAction;
    bool mValueIsInt = false;
    bool mDoActionOnce = false;
};
