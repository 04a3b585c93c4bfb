#pragma once

#include "common/command/commandobjectlist.h"
#include "common/messages/messageparameters.h"
#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BinaryStream;
class VXCard;
class VXPlayer;

// The council vote (20038) of every sixth turn. Each player's voters stand
// in the voting categories; a player moves his free voters between them and
// presses done; then every category is counted and its winner gets the
// category's spoils: destiny for alien support, peacekeeper cruisers at the
// Vexhall system, and for the power play a point of power, the Edge and one
// or more options of the winner's choosing.
class VXVotingPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20057;

    static constexpr int32_t kPowerPlayVotingCategory = 20002;
    static constexpr int32_t kAlienSupportVotingCategory = 20003;
    static constexpr int32_t kPeacekeepersVotingCategory = 20004;

    // Holder-card (and galaxy) properties of the vote.
    static constexpr int32_t kPowerKey = 20623;
    static constexpr int32_t kSpoilsAlienSupportDestinyKey = 20738;
    static constexpr int32_t kSpoilsPeacekeepersKey = 20736;

    static constexpr int32_t kInitialVotingState = 1;
    static constexpr int32_t kGetVotersVotingState = 2;
    static constexpr int32_t kPlaceVotesVotingState = 3;
    static constexpr int32_t kWaitForVotesFromServerVotingState = 4;
    static constexpr int32_t kDoAlienSupportVotingState = 5;
    static constexpr int32_t kDoPeacekeepersVotingState = 6;
    static constexpr int32_t kGetPowerPlayVotingState = 7;
    static constexpr int32_t kReturnPowerPlayVotingState = 8;
    static constexpr int32_t kEmitEndEventVotingState = 9;
    static constexpr int32_t kDoneVotingState = 10;
    static constexpr int32_t kWaitForClientSynchVotingState = 11;
    static constexpr int32_t kDoPowerPlayVotingState = 12;

    // Player id -> category -> voter element ids.
    using VoteMap = std::map<int32_t, std::map<int32_t, std::vector<int32_t>>>;

    VXVotingPhaseState() : VXTurnPhaseState("VXVotingPhaseState") {}
    explicit VXVotingPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXVotingPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    std::string getClassName() const override { return "VXVotingPhaseState"; }
    // A later field that does not read fails the read.
    bool reconstructComponentFromData(BinaryStream& stream) override;

    bool updateState() override;
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;
    // The authority's announcement of the power-play choice, on a client.
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second) override;
    bool synchPointReached(int32_t playerID) override;

    // Moves one of the player's voters into the category. Refused (false)
    // for an element that is no card, a voter locked to its category, a
    // voter the player does not control or does not have in any category,
    // and a move into the category the voter is in.
    virtual bool voterDrag(int32_t playerID, int32_t category, int32_t voterID);
    // The authority's final votes, on a client.
    bool setVoteMap(const VoteMap& votes);
    VoteMap& getVoteMap() { return mVoteMap; }
    // False only while the vote waits for the player's synch point.
    bool hasPlayerSynched(int32_t playerID) const;
    bool isPlayerDone(int32_t playerID) const;
    // The player's time ran out: his synch point, when it is still awaited,
    // and his done are given for him and sent to the seats.
    void handleTimeExpired(int32_t playerID);

    // The only player with the greatest votes (times five, the power play
    // adding the tiebreaker), 0 for none.
    int32_t getCategoryWinner(int32_t category);
    // Posts the influence totals of the category (0: all), for all players
    // or only the local one.
    void postInfluenceTotals(int32_t category, bool allPlayers);
    // What the category would give the player.
    std::string getAtStakeText(int32_t playerID, int32_t category);
    void setVotersInDisplay();
    void redisplayVoting();
    // The commands of one power-play choice value, and its message text.
    void getPowerPlayCommandObjects(int32_t playerID, int32_t choice, CommandObjectList& commands,
                                    MessageParameterList& parameters);

    int32_t getPowerPlayChoice() const { return mPowerPlayChoice; }
    int32_t getPowerPlayWinner() const { return mPowerPlayWinner; }

    // The vote map's stream form: the player ids, then each player's
    // categories with their voters.
    static void writeVoteMap(BinaryStream& stream, const VoteMap& votes);
    static bool readVoteMap(BinaryStream& stream, VoteMap& votes);

protected:
    void writePhaseFields(BinaryStream& stream) const override;
    void readPhaseFields(BinaryStream& stream, int32_t version) override;

private:
    bool runStep();
    bool startVote();
    bool waitForSynchPoints();
    // Each seat tells the others once that it has reached the wait: its
    // own synch point, marked and sent. The seat's board reports the point
    // when it takes the vote's start, which a client's board may do while
    // the client's emission of that start still waits for the authority:
    // the reported point then ends the emission instead of reaching the
    // vote, and both seats would wait for it for ever.
    void sendOwnSynchPoint();
    // The player's synch point marked, sent on when asked, and the
    // player's time bar told to wait for the opponent.
    void reachSynchPoint(int32_t playerID, bool send);
    bool gatherVoters();
    bool waitForDone();
    bool sendVotes();
    bool doAlienSupport();
    bool doPeacekeepers();
    bool offerPowerPlay();
    bool takePowerPlayChoice();
    bool doPowerPlay();
    bool finishVote();

    void placeVoter(VXCard& voter, int32_t playerID, int32_t category);
    // The voter's votes: influence and voting bonus.
    int32_t votesOf(VXCard& voter);
    bool closeWithoutWinner(int32_t category);
    VXCard* findVexhallSystem();
    VXPlayer* requirePlayer(int32_t playerID) const;
    void addToHolderProperty(VXPlayer& player, int32_t key, int32_t amount);
    void postAtStakeTexts();

    // Takes the voter out of the player's categories; the category it was
    // in, or 0 when none held it. The requested category holding it is a
    // move to nowhere: -1.
    int32_t takeVoterOut(int32_t playerID, int32_t category, int32_t voterID);

    VoteMap mVoteMap;
    std::map<int32_t, bool> mDoneVoting;
    int32_t mPowerPlaysDone = 0;
    int32_t mPowerPlayWinner = 0;
    std::map<int32_t, bool> mClientSynched;
    int32_t mPowerPlayChoice = 0;
    bool mFieldsRead = true;
};
