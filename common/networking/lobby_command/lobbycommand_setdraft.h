#pragma once

#include "common/networking/lobby_command/lobbycommand.h"
#include "common/property/instanceid.h"

#include <cstdint>
#include <string>

class CollectionData;
class Lobby;

// One step of a booster draft: the round (0 viewing the packs, 1 to 3
// drafting, 4 over), the seconds the player has, the cards the player now
// holds, or, with send deck set, the request to send the finished
// tournament deck.
class LobbyCommand_SetDraft : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 303;
    static constexpr int32_t kViewingRound = 0;
    static constexpr int32_t kDraftOverRound = 4;
    // A round the client records without announcing it.
    static constexpr int32_t kUnannouncedRound = 5;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_SetDraft"; }

    // Sends the saved tournament deck and stops the draft timer, or refills
    // the tournament's limited collection with the cards, sets the timer,
    // announces a new round in the draft lobby and, once the draft is over,
    // merges the limited collection into the player's own.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_SetDraft>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "SetDraft Lobby Command"; }

    // "clockwise" for rounds 0, 1 and 3, else "counterClockwise".
    static const char* passingDirection(int32_t round);

    int32_t getTournamentID() const { return mTournamentID; }
    void setTournamentID(int32_t tournamentID) { mTournamentID = tournamentID; }
    int32_t getRound() const { return mRound; }
    void setRound(int32_t round) { mRound = round; }
    int32_t getTimer() const { return mTimer; }
    void setTimer(int32_t seconds) { mTimer = seconds; }
    const InstanceIDList& getCards() const { return mCards; }
    // Appends the instance with series 0.
    void addCard(int32_t archetypeID, int32_t instanceNumber) { mCards.emplace_back(archetypeID, instanceNumber); }
    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    bool getSendDeck() const { return mSendDeck; }
    void setSendDeck(bool sendDeck) { mSendDeck = sendDeck; }

private:
    void sendTournamentDeck() const;
    void runRound() const;
    // The tournament's limited collection with one reference for the caller,
    // created when missing; null when the store refuses a new one.
    CollectionData* obtainLimitedCollection() const;
    // The viewing notice or the announcement of a new round.
    void announce(Lobby& lobby) const;
    // The text announcing the round; empty when the round's pack is unknown
    // or has no title.
    std::string roundAnnouncement(const Lobby& lobby) const;
    static void mergeIntoOwnedCollection(const CollectionData& limited);

    int32_t mTournamentID = 0;
    int32_t mRound = 0;
    int32_t mTimer = 0;
    InstanceIDList mCards;
    int32_t mGroupID = 0;
    bool mSendDeck = false;
};
