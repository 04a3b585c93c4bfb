#pragma once

#include "common/all/persistentcomponent.h"
#include "common/sort/sortable.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Account;
class Deck;
class PropertySet;
class ValueData;

// The roles a member holds in a group.
enum LobbyRole : int32_t {
    kInvalidRole = 0,
    kGeneralRole = 1,
    kPlayerRole = 2,
    kObserverRole = 3,
    kModeratorRole = 4,
    kStaffRole = 5,
};

// One line of a tournament's standings.
struct LobbyStanding
{
    int32_t accountID = 0;
    int32_t firstValue = 0;
    int32_t secondValue = 0;
};

// The client's model of one group on the game service: a chat room, a match,
// a tournament, a league or a draft, known by its group id. It carries five
// property sets (set 1 the group's settings), members by role and the ids of
// its child groups by their lobby type. A lobby registers with the lobby
// service under its group id when the command that creates it adds it, and
// unregisters when it is destroyed.
class Lobby : public QObject, public PersistentComponent, public Sortable
{
    Q_OBJECT

public:
    static constexpr int32_t kClassID = 103;

    // Lobby types.
    static constexpr int32_t kGeneralRoomType = 1;
    static constexpr int32_t kMatchType = 2;
    static constexpr int32_t kTournamentKindType = 5;
    static constexpr int32_t kFirstTournamentType = 6;
    static constexpr int32_t kLastTournamentType = 8;
    static constexpr int32_t kLeagueKindType = 9;
    static constexpr int32_t kLeagueType = 10;
    static constexpr int32_t kParticipantListType = 11;

    // Property keys of set 1.
    static constexpr int32_t kOptionsKey = 4005;
    static constexpr int32_t kTitleKey = 4006;
    static constexpr int32_t kStructureKey = 4007;
    static constexpr int32_t kPlayerLimitKey = 4008;
    static constexpr int32_t kPlayFormatKey = 4009;
    static constexpr int32_t kDeckKey = 4016;
    static constexpr int32_t kTimedGameKey = 4017;
    static constexpr int32_t kParticipantsKey = 4029;
    static constexpr int32_t kNoDeckSelectionKey = 4097;

    // Options of property 4005.
    static constexpr int32_t kBuddiesOnlyOption = 1;
    static constexpr int32_t kPasswordOption = 2;
    static constexpr int32_t kObserversOption = 3;
    static constexpr int32_t kGuildOnlyOption = 4;

    static constexpr int32_t kPropertySetCount = 5;

    Lobby();
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;
    ~Lobby() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "Lobby"; }

    // Property sets, by their kind 1 to 5.
    virtual bool getProperty(int32_t setKind, int32_t key, ValueData& value) const;
    // Sort keys the lobby computes; every other key is set 1's value. False
    // for every key without set 1.
    bool getSortValue(int32_t key, ValueData& value) const override;
    virtual void setProperty(int32_t setKind, int32_t key, const ValueData& value);
    virtual void setFirstSetProperty(int32_t key, const ValueData& value);
    virtual bool hasProperty(int32_t setKind, int32_t key) const;
    virtual bool hasFirstSetProperty(int32_t key) const;
    virtual bool removeProperty(int32_t setKind, int32_t key);
    virtual bool removeFirstSetProperty(int32_t key);
    // Null for a kind outside 1 to 5.
    virtual PropertySet* getOrCreatePropertySet(int32_t setKind);
    // Null for a missing set or a kind outside 1 to 5.
    virtual PropertySet* getPropertySet(int32_t setKind) const;
    // Sets every key of the given set in the lobby's set of that kind.
    void mergePropertySet(int32_t setKind, const PropertySet& properties);
    // Property 4005 is an integer list holding the option.
    bool hasOption(int32_t option) const;

    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    int32_t getLobbyType() const { return mLobbyType; }
    void setLobbyType(int32_t lobbyType) { mLobbyType = lobbyType; }
    bool isMatch() const { return mLobbyType == kMatchType; }
    bool isTournament() const { return mLobbyType >= kFirstTournamentType && mLobbyType <= kLastTournamentType; }
    bool isTournamentKind() const { return mLobbyType >= kTournamentKindType && mLobbyType <= kLastTournamentType; }
    bool isLeagueKind() const { return mLobbyType == kLeagueKindType || mLobbyType == kLeagueType; }
    bool isLeague() const { return mLobbyType == kLeagueType; }

    // Containers and children.
    int32_t getContainingGroupID() const { return mContainingGroupID; }
    // Set once in a lobby's life.
    void setContainingGroupID(int32_t groupID);
    Lobby* getContainer() const;
    // Moves the lobby from its old container's children to the parent's. A
    // parent that is the lobby itself or one of its descendants is refused.
    void setContainer(Lobby* parent);
    // Files the child's id under its lobby type, once; the lobby itself and
    // its ancestors are never filed.
    void addChild(Lobby* child);
    void removeChild(Lobby* child);
    // Deletes every child the lobby service knows, then clears the child
    // lists (and, in a general room, the members).
    void deleteChildren();
    int32_t getChildCount() const;
    bool getChildIDs(int32_t lobbyType, std::vector<int32_t>& groupIDs) const;
    void getChildSortables(int32_t category, SortableList& sortables) const;
    // The lobby is this one's container, or its container's, and so on.
    bool isAncestorOf(const Lobby& other) const;

    // Members and roles.
    void addMember(int32_t accountID, int32_t role);
    void removeMember(int32_t accountID);
    std::vector<int32_t> getRoleMembers(int32_t role) const;
    int32_t getRoleOfAccount(int32_t accountID) const;
    void getAllMembers(std::vector<int32_t>& accountIDs) const;
    bool hasMember(int32_t accountID) const;
    bool isPlayer(int32_t accountID) const;
    // The member whose name begins with the text as a whole word, else the
    // first whose name merely begins with it; 0 when none does.
    int32_t findMemberByName(const std::string& text) const;

    // Tournament, draft and deck data.
    int32_t getTournamentRound() const { return mTournamentRound; }
    void setTournamentRound(int32_t round);
    int32_t getSubState() const { return mSubState; }
    void setSubState(int32_t subState);
    const std::vector<LobbyStanding>& getStandings() const { return mStandings; }
    void setStandings(const std::vector<LobbyStanding>& standings);
    std::pair<int32_t, int32_t> getStandingsEntry(int32_t accountID) const;
    int32_t getStandingsPosition(int32_t accountID) const;
    std::vector<int32_t> getRankedPlayers() const;
    // The texts of the limits on who may enter ("Restricted", "At least 3
    // active premier points"); empty when there are none.
    const std::vector<std::string>& getEntryLimits() const { return mEntryLimits; }
    void setEntryLimits(const std::vector<std::string>& limits) { mEntryLimits = limits; }
    int32_t getDraftRound() const { return mDraftRound; }
    void setDraftRound(int32_t round) { mDraftRound = round; }
    const std::vector<int32_t>& getDraftPacks() const { return mDraftPacks; }
    void setDraftPacks(const std::vector<int32_t>& packIDs) { mDraftPacks = packIDs; }
    Deck* getDeck() const { return mDeck.get(); }
    void setDeck(std::unique_ptr<Deck> deck);
    std::unique_ptr<Deck> takeDeck();
    int32_t getTournamentStructure() const;
    bool requiresDeckSelection() const;
    // The client keeps no league challenge records.
    bool isTiebreakerChallenge(int32_t) const { return false; }

    // Whether the current user may ask to join; when not, the error text
    // says why (empty without a current account).
    bool canJoin(std::string& errorText) const;

    void emitUpdateChildren();
    void emitUpdateParticipants();
    void emitUpdateParticipantsFor(int32_t groupID);
    // An ignored sender's text is dropped.
    void emitReceiveText(int32_t groupID, int32_t targetID, const QString& text, int32_t disposition, int32_t senderID);
    void emitUpdateMatchState(int32_t groupID);
    void emitUpdateLeagueInfo();

signals:
    void updateChildren();
    void updateChildren(int groupID);
    void updateParticipants();
    void updateParticipants(int groupID);
    void receiveText(int groupID, int targetID, const QString& text, int disposition, int senderID);
    void changeTournamentStatus(int groupID);
    void changeTournamentStatus();
    void updateMatchState(int groupID);
    void updateLeagueInfo();

private:
    bool readFields(BinaryStream& stream, int32_t version);
    void writeFields(BinaryStream& stream) const;
    int32_t countRoleMembers(int32_t role) const;
    // The join check's reading of an option: a property 4005 of another type
    // than an integer list sets none.
    bool isJoinOptionSet(int32_t option) const;
    std::string refusalForHost(const Account& me) const;
    std::string refusalForRating(const Account& me) const;
    void emitTournamentStatus();

    std::map<int32_t, std::vector<int32_t>> mChildren;
    int32_t mContainingGroupID = 0;
    int32_t mGroupID = 0;
    int32_t mLobbyType = kGeneralRoomType;
    std::map<int32_t, std::vector<int32_t>> mRoles;
    std::array<std::unique_ptr<PropertySet>, kPropertySetCount> mPropertySets;
    int32_t mDraftRound = 0;
    std::vector<int32_t> mDraftPacks;
    // Fetched by the const writer when set 1 names a stored deck.
    mutable std::unique_ptr<Deck> mDeck;
    std::vector<LobbyStanding> mStandings;
    std::vector<std::string> mEntryLimits;
    int32_t mTournamentRound = 0;
    int32_t mSubState = 0;
};
