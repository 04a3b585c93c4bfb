#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobjectlist.h"
#include "common/state/cancellablestatemachinestate.h"
#include "rules/game/vxgameturn.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class EvaluationEnvironment;
class Player;
class QueuedCommand;
class VXCard;

// The planning phase's orders, given by all players at once: every order
// becomes a queued order in its player's list, where it merges with the
// player's earlier orders. The state owns the orders it holds; on the side
// that computes outcomes it hands them to the turn when it leaves, elsewhere
// they go with the state. It ends once every player has pressed Done.
class VXSimultaneousQueuedPlayState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 20025;
    using QueuedCommandList = VXGameTurn::QueuedCommandList;
    using QueuedCommandListMap = VXGameTurn::QueuedCommandListMap;

    // The steps.
    static constexpr int32_t kInitialQueuedPlayState = 1;
    static constexpr int32_t kGetActionsPlayState = 2;
    static constexpr int32_t kDoneQueuedPlayState = 3;
    static constexpr int32_t kDoScriptedCommandsPlayState = 4;
    static constexpr int32_t kWaitForCommandsPlayState = 5;

    VXSimultaneousQueuedPlayState();
    explicit VXSimultaneousQueuedPlayState(StateMachine* machine);
    // Deletes the orders still held.
    ~VXSimultaneousQueuedPlayState() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "VXSimultaneousQueuedPlayState"; }
    // The engine state's stream (without the cancel strategy), the step, the
    // orders per player, who is done and, from version 3 on, the choices.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;

    bool enterState() override;
    bool updateState() override;
    bool restoreState() override;
    // Hands the orders to the turn on the side that computes outcomes.
    bool leaveState() override;
    // The last player to press Done ends the state.
    bool donePushed(int32_t playerID) override;
    // The Done button, refused while the player still has choices to make.
    // The side that computes outcomes tells the other seats, the others
    // show the press; a press with a text always goes to the other seats.
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;

    // Orders of this side's own user interface, validated with display. The
    // authority of an online match refuses them: its orders come from the
    // clients. True when the order was accepted.
    bool changeProduction(int32_t playerID, int32_t elementID, int32_t type, int32_t number);
    bool moveEntityToFleet(int32_t playerID, int32_t elementID, int32_t fleetID);
    bool setWaypointForFleet(int32_t playerID, int32_t fleetID, int32_t wayPointID);
    // The player chose the card's action, offered by the origin card (-1
    // ditches the card). A repeat of an action queued this turn that is no
    // play action becomes an order at once; any other play is first checked
    // by a queued play state, whose answer the orders take up when it pops.
    // False, with the phase dialog shown again, for an element that is no
    // card or a card without the action.
    bool actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID, int32_t originCardID);
    // The machine's action play, the game's ditch among them: the card's own
    // action, offered by no other card. Without it a ditch reached the
    // base's refusal and no card could go to the black hole.
    bool actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID) override;
    // The card's first play action chosen; refused, with the phase dialog
    // shown again, for an element that is no card or has no play action.
    bool cardPlayed(int32_t playerID, int32_t cardID) override;
    // A card dragged by its player: the cards in play, in the game's order,
    // that its play accepts as its target for him now, and last the black
    // hole when a card of his hand may be ditched there. False without any;
    // refused, with the phase dialog shown again, for an element that is no
    // card or has no play action, or a player who does not exist.
    bool beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs) override;
    // The end of a card's drag: a play of the card with no action, which
    // cancels the player's queued play of the card it merges with. True
    // whatever the check gave.
    bool dragStopped(int32_t playerID, int32_t cardID) override;
    // A scripted seat's commands, run by a response state; the orders they
    // leave in the turn join their players' lists afterwards, in a
    // standalone game, unchecked. The commands pass to the response state.
    void runScriptedCommands(const CommandObjectList& commands);
    // An order of another seat, of the computer player or of a replayed
    // record, validated without display. An order the list takes is owned
    // by the state; otherwise it stays with the caller. An order that names
    // another player than its sender is refused, and so is a ditch the
    // sender may not give now.
    bool receiveQueuedCommand(int32_t playerID, std::unique_ptr<QueuedCommand>& order);

    // Copies of the orders this client gives, for the authority; nothing on
    // the authority of an online match.
    void sendQueuedCommandToServer(int32_t playerID, const QueuedCommand& order);

    // Research and artifact choices. Each player not neutral gets, when the
    // orders start, a list per artifact planet of his without a tech (key:
    // the planet), on a breakthrough turn a research list of the techs he
    // has knowledge of (key: his holder card) and the extra research lists
    // his holder card grants (keys -100, -101, ...); only the first two
    // kinds keep him from pressing Done until answered.
    void setupListChoicesForPlayer(int32_t playerID);
    void getArtifactListForPlayer(int32_t playerID, IntegerList& planetIDs);
    void buildArtifactTechMap(int32_t playerID, const IntegerList& planetIDs, ValueData& lists);
    // Index -1 the breakthrough's list, 0, 1, ... the extra ones.
    void buildBreakthroughTechList(int32_t playerID, ValueData& lists, int32_t index);
    // Shows the local player his lists and lets the computer seat answer
    // its own; the number of lists of the players taking part.
    int32_t showDialogs();
    // Shows the local player's unanswered lists again.
    void reconnectPlayer();
    // A research or artifact choice; list key 0 stands for the player's
    // holder card. Taken only for a list offered to the player and not
    // answered yet, with a value the list offers (0 for an empty list);
    // anything else is refused (false) and not passed on: a choice from a
    // seat for a list never offered, or one answered a second time, would
    // raise a tech twice or set an artifact tech nobody was offered. The
    // authority passes every choice on to the other seats, a client only
    // its user's.
    // A power-play choice is not taken here: an error.
    bool listItemSelected(int32_t playerID, int32_t listKey, int32_t value, bool localInput);
    bool haveAllChoicesForPlayer(int32_t playerID) const;
    // The player's time ran out: his open lists get their first values, in
    // key order, and Done is pressed for him.
    void handleTimeExpired(int32_t playerID);
    void pickFirstValidForPlayer(int32_t playerID);

    // Adds an order to the player's list: the first of his orders that
    // merges it is validated again and, when accepted, moves to the end;
    // otherwise the order itself is validated and appended when accepted.
    // The result is that one validation's. The order passes to the list
    // only when appended; an absorbed or refused order stays with the
    // caller.
    bool addValidatedCommand(int32_t playerID, std::unique_ptr<QueuedCommand>& order);
    bool addDisplayedCommand(int32_t playerID, std::unique_ptr<QueuedCommand>& order);

    // The hints: on the authority of an online match the players with a
    // card to use; elsewhere the local player's usable cards are posted.
    bool hasHints() override { return true; }
    void updateHints(std::vector<Player*>& players) override;

    bool isPlayerDone(int32_t playerID) const;
    const QueuedCommandListMap& getQueuedCommands() const { return mQueuedCommands; }
    int32_t getStep() const { return mState; }

private:
    bool addCommand(int32_t playerID, std::unique_ptr<QueuedCommand>& order, bool display);
    // The step after a card play's check: the play's order from the map the
    // check left.
    void queueCheckedPlay();
    bool refuseActionPlayed(const char* format, int32_t id);
    // Whether the card of the player's hand may be ditched in the black hole
    // now, its ditch checked in a copy of the test environment.
    bool canDitch(Player& player, VXCard& card, const EvaluationEnvironment& test);
    // Whether the order is a ditch that the player may not give now: a
    // ditch is asked the same check as the player's own drag asks.
    bool isRefusedDitch(int32_t playerID, const QueuedCommand& order);
    // The environment in which a play of the player's card is tested.
    void setUpPlayTest(EvaluationEnvironment& test, Player& player, VXCard& card);
    bool validate(QueuedCommand& order, bool display);
    // The order of the user interface, bound to the game and the player;
    // refused on the authority of an online match.
    bool queueOwnOrder(int32_t playerID, std::unique_ptr<QueuedCommand> order);
    bool isOnlineAuthority() const;
    // Logs the refusal of Done while choices are open.
    bool hasOpenLists(int32_t playerID) const;
    void sendDonePressed(int32_t playerID);
    void processPlayerListChoice(int32_t playerID, int32_t listKey, int32_t value);
    // Once every seat has answered its research lists, raises the chosen
    // techs in the order of the seats and their lists: the raises are new
    // modifiers, which must come in the same order on every machine,
    // whatever order the answers arrived in.
    void applyResearchChoicesWhenAllAnswered();
    // Lists still unanswered when the orders end are dropped; the answered
    // ones are raised then, in the same order.
    void applyAnsweredResearchChoicesAtTheEnd();
    bool collectResearchRaises(std::vector<std::pair<int32_t, int32_t>>& raises) const;
    void applyResearchChoice(int32_t playerID, int32_t tech);
    void postLocalInteraction(int32_t playerID, bool open);
    void startOrders();
    bool isResearchList(int32_t playerID, int32_t listKey) const;
    bool isOfferedChoice(int32_t playerID, int32_t listKey, int32_t value) const;
    void postListDialog(int32_t playerID, int32_t listKey, const IntegerList& values);
    // Posts the local player's usable cards; whether there is any.
    bool postUsableCards(Player& player);
    void deleteQueuedCommands();
    void addScriptedCommands();

    QueuedCommandListMap mQueuedCommands;
    std::map<int32_t, bool> mPlayerDone;
    int32_t mState = 0;
    // Player id -> 2 while the player has choices to make, 0 otherwise.
    std::map<int32_t, int32_t> mOpenLists;
    // Player id -> list key -> the values offered.
    ValueData mListsMaps;
    // Player id -> list key -> the value chosen.
    ValueData mChoices;
};
