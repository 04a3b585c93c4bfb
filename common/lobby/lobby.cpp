/*
 * Holds the state of one group: numbered property sets, member lists by role, child groups by
 * type, standings and a deck. Groups and accounts are kept as ids and looked up in LobbyService
 * and AccountRegistry at the moment of use, so an id that no longer resolves is skipped instead of
 * leaving a dangling pointer. getSortValue turns properties and roles into sortable values, and
 * the join checks read their restrictions through it. Changes of tournament state and standings
 * are signalled on the lobby and again on its container. The archive functions write and read the
 * fields in one fixed order, with later fields guarded by the version.
 */
#include "common/lobby/lobby.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/annotatestream.h"
#include "common/all/containerreader.h"
#include "common/all/containerwriter.h"
#include "common/all/hverror.h"
#include "common/all/propertyset.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/lobby/match.h"
#include "common/networking/lobbyservice.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Computed sort keys.
constexpr int32_t kObserversSortKey = 4012;
constexpr int32_t kBuddiesOnlySortKey = 4014;
constexpr int32_t kGuildOnlySortKey = 4015;
constexpr int32_t kPasswordSortKey = 4026;
constexpr int32_t kGroupNumberSortKey = 4018;
constexpr int32_t kStartedSortKey = 4019;
constexpr int32_t kFormatSortKey = 4020;
constexpr int32_t kPlayerCountSortKey = 4021;
// getSortValue answers this key with the same count as kPlayerCountSortKey.
constexpr int32_t kSecondPlayerCountSortKey = 4058;
constexpr int32_t kLimitSortKey = 4022;
constexpr int32_t kStructureSortKey = 4023;
constexpr int32_t kHostSortKey = 4024;
constexpr int32_t kTimeControlSortKey = 4025;
constexpr int32_t kSettingSortKey = 4027;
constexpr int32_t kTypeSortKey = 4030;
constexpr int32_t kTitleSortKey = 4031;

// Set 1 keys behind the computed ones.
constexpr int32_t kFormatKey = 4009;
constexpr int32_t kSettingKey = 4010;
constexpr int32_t kTimeControlKey = 627;
// Consulted only when kTimeControlKey has no value.
constexpr int32_t kOldTimeControlKey = 4017;
constexpr int32_t kTournamentIDKey = 4053;
constexpr int32_t kInvitedKey = 4059;
constexpr int32_t kAccountClassesKey = 4060;
constexpr int32_t kRatingKindKey = 4061;
constexpr int32_t kRatingThresholdKey = 4062;
constexpr int32_t kRatingComparisonKey = 4063;
constexpr int32_t kLeagueIDKey = 4064;

// Account keys read by the join check.
constexpr int32_t kIgnoreListAccountKey = 4115;
constexpr int32_t kBuddyListAccountKey = 4032;

constexpr int32_t kSealedStructure = 2;
constexpr int32_t kOnlineStatus = 2;

// A comparison number not listed here counts as "less than", in ratingPasses as well as in
// comparisonWords.
constexpr int32_t kGreaterComparison = 3;
constexpr int32_t kGreaterOrEqualComparison = 6;
constexpr int32_t kLessOrEqualComparison = 5;

std::string lobbyText(const char* text)
{
    return QCoreApplication::translate("Lobby", text).toStdString();
}

std::string withArg(std::string text, const std::string& argument)
{
    return QString::fromStdString(text).arg(QString::fromStdString(argument)).toStdString();
}

// The type is tested first, so a value of another kind counts as a list without the number.
bool isIntegerListHolding(const ValueData& value, int32_t number)
{
    return value.isIntegerListValue() && value.integerListContains(number);
}

// Takes out the first occurrence only and keeps the order of the rest, which matters for the
// player list because its first entry is treated as the host.
bool removeFirst(std::vector<int32_t>& list, int32_t id)
{
    const auto found = std::find(list.begin(), list.end(), id);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// The kinds are the account sort keys that refusalForRating reads the rating from. An unknown kind
// gives an empty word.
std::string ratingKindWord(int32_t kind)
{
    switch (kind) {
    case 4040:
        return lobbyText("overall");
    case 4041:
        return lobbyText("constructed");
    case 4042:
        return lobbyText("multiplayer");
    case 4043:
        return lobbyText("sealed");
    default:
        return {};
    }
}

// The threshold itself passes only the two "or equal" comparisons: a rating of 1500 against 1500
// passes for 6 and 5, and fails for 3 and for the default.
bool ratingPasses(int32_t rating, int32_t threshold, int32_t comparison)
{
    switch (comparison) {
    case kGreaterComparison:
        return rating > threshold;
    case kGreaterOrEqualComparison:
        return rating >= threshold;
    case kLessOrEqualComparison:
        return rating <= threshold;
    default:
        return rating < threshold;
    }
}

// The cases must stay in step with ratingPasses, or the refusal would describe a different rule
// from the one applied.
std::string comparisonWords(int32_t comparison)
{
    switch (comparison) {
    case kGreaterComparison:
        return lobbyText("greater than");
    case kGreaterOrEqualComparison:
        return lobbyText("greater than or equal to");
    case kLessOrEqualComparison:
        return lobbyText("less than or equal to");
    default:
        return lobbyText("less than");
    }
}

bool writeIntField(BinaryStream& stream, const char* label, int32_t value)
{
    annotateStream(stream, label);
    return stream.writeInt(value);
}

bool writeRoleField(BinaryStream& stream, const char* label, const std::vector<int32_t>& members)
{
    annotateStream(stream, label);
    return ContainerWriter<std::vector<int32_t>>(stream).write(members);
}

// Indexed by role - 1 in writeFields, so the order here has to follow the role numbers.
constexpr const char* kRoleLabels[] = {"General Roles:\n", "Player Roles:\n", "Observer Roles:\n",
                                       "Moderator Roles:\n", "Staff Roles:\n"};

} // namespace

Lobby::Lobby() = default;

// The current-lobby reference is cleared first, for unregistered copies too, since it may point at
// this very object.
Lobby::~Lobby()
{
    if (ClientApplication* application = ClientApplication::existingInstance())
        application->clearLobbyIfCurrent(this);
    // A copy that is not the lobby registered under its id (a request being
    // built, a duplicate that arrived) leaves the registered one's children,
    // container and registration alone.
    if (LobbyService::instance()->getLobby(mGroupID) != this)
        return;
    // Children go while this lobby is still registered: a child's destructor finds its container
    // by id and takes itself off the list here. Removing the registration earlier would make that
    // lookup miss.
    deleteChildren();
    if (Lobby* container = getContainer())
        container->removeChild(this);
    LobbyService::instance()->removeLobby(this);
}

// Properties.

PropertySet* Lobby::getPropertySet(int32_t setKind) const
{
    // Kinds count from 1 and slots from 0, so kind 1 is slot 0. Null means either a kind out of
    // range or a set that nothing has created yet.
    if (setKind < 1 || setKind > kPropertySetCount)
        return nullptr;
    return mPropertySets[static_cast<size_t>(setKind - 1)].get();
}

// Creates the set on first use, so null here means only a kind out of range.
PropertySet* Lobby::getOrCreatePropertySet(int32_t setKind)
{
    if (setKind < 1 || setKind > kPropertySetCount)
        return nullptr;
    auto& set = mPropertySets[static_cast<size_t>(setKind - 1)];
    if (!set)
        set = std::make_unique<PropertySet>();
    return set.get();
}

bool Lobby::getProperty(int32_t setKind, int32_t key, ValueData& value) const
{
    const PropertySet* pset = getPropertySet(setKind);
    return pset && pset->getProperty(key, value);
}

void Lobby::setProperty(int32_t setKind, int32_t key, const ValueData& value)
{
    PropertySet* pset = getOrCreatePropertySet(setKind);
    // A kind out of range is a programming error when writing, whereas the reading functions just
    // answer false for it.
    hv_assert(pset);
    pset->setProperty(key, value);
}

void Lobby::setFirstSetProperty(int32_t key, const ValueData& value)
{
    setProperty(1, key, value);
}

bool Lobby::hasProperty(int32_t setKind, int32_t key) const
{
    const PropertySet* pset = getPropertySet(setKind);
    return pset && pset->hasProperty(key);
}

bool Lobby::hasFirstSetProperty(int32_t key) const
{
    return hasProperty(1, key);
}

bool Lobby::removeProperty(int32_t setKind, int32_t key)
{
    PropertySet* pset = getPropertySet(setKind);
    return pset && pset->removeProperty(key);
}

bool Lobby::removeFirstSetProperty(int32_t key)
{
    return removeProperty(1, key);
}

void Lobby::mergePropertySet(int32_t setKind, const PropertySet& properties)
{
    PropertySet* pset = getOrCreatePropertySet(setKind);
    hv_assert(pset);
    pset->mergeFrom(properties);
}

// Looks in set 1 only; without an options property no option counts as set.
bool Lobby::hasOption(int32_t option) const
{
    ValueData options;
    if (!getProperty(1, kOptionsKey, options))
        return false;
    const IntegerList& list = options.getValueAsIntegerList();
    return std::find(list.begin(), list.end(), option) != list.end();
}

// False means that there is nothing to sort by. Keys without a case of their own fall through to
// the plain property of set 1, which is how the join checks read their restrictions here. Without
// set 1 the answer is false even for keys that do not need it, such as the type.
bool Lobby::getSortValue(int32_t key, ValueData& value) const
{
    const PropertySet* first = getPropertySet(1);
    if (!first)
        return false;
    switch (key) {
    case kObserversSortKey:
        value.setInteger(hasOption(kObserversOption) ? 1 : 0);
        return true;
    case kBuddiesOnlySortKey:
        value.setInteger(hasOption(kBuddiesOnlyOption) ? 1 : 0);
        return true;
    case kGuildOnlySortKey:
        value.setInteger(hasOption(kGuildOnlyOption) ? 1 : 0);
        return true;
    case kPasswordSortKey:
        value.setInteger(hasOption(kPasswordOption) ? 1 : 0);
        return true;
    case kGroupNumberSortKey: {
        // Tournament and league kinds show the number of their own property, and other types,
        // marked by key 0, show the group id. The group id also stands in when the property is
        // missing: a tournament of group 57 without a tournament id sorts as 57.
        const int32_t numberKey = mLobbyType == kTournamentKindType ? kTournamentIDKey
                                  : isLeagueKind()                  ? kLeagueIDKey
                                                                    : 0;
        if (numberKey == 0 || !first->getProperty(numberKey, value))
            value.setInteger(mGroupID);
        return true;
    }
    case kStartedSortKey: {
        // Set before the test, so value reads 0 even when the answer is false for a lobby that is
        // no match or has not started.
        value.setInteger(0);
        const auto* match = dynamic_cast<const Match*>(this);
        if (!match || !match->isStarted())
            return false;
        value.setInteger(1);
        return true;
    }
    case kFormatSortKey:
        return first->getProperty(kFormatKey, value);
    case kPlayerCountSortKey:
    case kSecondPlayerCountSortKey: {
        int32_t count = countRoleMembers(kPlayerRole);
        // A participant list keeps its people in a property and not in the player role, so the
        // role count is replaced. A missing property or one that is no integer list counts as 0.
        if (mLobbyType == kParticipantListType) {
            ValueData participants;
            count = first->getProperty(kParticipantsKey, participants) && participants.isIntegerListValue()
                        ? static_cast<int32_t>(participants.getValueAsIntegerList().size())
                        : 0;
        }
        value.setInteger(count);
        return true;
    }
    case kLimitSortKey:
        return first->getProperty(kPlayerLimitKey, value);
    case kStructureSortKey:
        return first->getProperty(kStructureKey, value);
    case kHostSortKey: {
        // The first entry of the player list is taken as the host. Without players, or with a
        // first player unknown to the registry, there is no value.
        const std::vector<int32_t> players = getRoleMembers(kPlayerRole);
        const Account* host = players.empty() ? nullptr : AccountRegistry::instance()->find(players.front());
        if (!host)
            return false;
        // Lower case makes the order independent of capitals; the title below is treated the same
        // way.
        value.setString(toLowerCase(host->getDisplayName()));
        return true;
    }
    case kTimeControlSortKey:
        return first->getProperty(kTimeControlKey, value) || first->getProperty(kOldTimeControlKey, value);
    case kSettingSortKey:
        return first->getProperty(kSettingKey, value);
    case kTypeSortKey:
        value.setInteger(mLobbyType);
        return true;
    case kTitleSortKey: {
        ValueData title;
        if (!first->getProperty(kTitleKey, title))
            return false;
        value.setString(toLowerCase(title.getValueAsString()));
        return true;
    }
    default:
        return first->getProperty(key, value);
    }
}

// Containers and children.

void Lobby::setContainingGroupID(int32_t groupID)
{
    // The id can be set once, from 0; moving a lobby that already has a container is the work of
    // setContainer. This sets only the lobby's own side of the link and does not enter it in the
    // container's child list.
    hv_assert(mContainingGroupID == 0);
    mContainingGroupID = groupID;
}

Lobby* Lobby::getContainer() const
{
    // A group read from outside may name itself as its container; it has none.
    Lobby* container = mContainingGroupID == 0 ? nullptr : LobbyService::instance()->getLobby(mContainingGroupID);
    return container == this ? nullptr : container;
}

// Compares addresses, and the steps come from the service's lookup, so a copy that is not the
// registered lobby is found to be an ancestor of nothing.
bool Lobby::isAncestorOf(const Lobby& other) const
{
    // The walk is bounded: a chain of containers read from outside may loop.
    const Lobby* step = other.getContainer();
    // A chain without a loop passes a registered lobby at most once, so the bound cannot cut off a
    // real ancestor. With 3 lobbies registered the loop makes at most 4 steps.
    for (size_t hops = 0; step && hops <= LobbyService::instance()->getLobbyCount(); ++hops) {
        if (step == this)
            return true;
        step = step->getContainer();
    }
    return false;
}

void Lobby::setContainer(Lobby* parent)
{
    hv_assert(parent);
    // Tested before anything changes, so a refused move leaves the old link whole. Accepting it
    // would close a loop of containers.
    if (parent == this || isAncestorOf(*parent)) {
        logError("Lobby: refused to file group %d under its own descendant %d", mGroupID, parent->getGroupID());
        return;
    }
    // Must come before the new id is stored, because getContainer finds the old container through
    // mContainingGroupID. Filing under the same parent again therefore moves the lobby to the end
    // of its list.
    if (Lobby* old = getContainer())
        old->removeChild(this);
    mContainingGroupID = parent->getGroupID();
    parent->addChild(this);
}

// Files the child's id under its present type and leaves the child's own containing id alone;
// setContainer does both sides. An id already on that list is not added twice.
void Lobby::addChild(Lobby* child)
{
    hv_assert(child);
    if (child == this || child->isAncestorOf(*this)) {
        logError("Lobby: refused to file group %d as a child of %d", child->getGroupID(), mGroupID);
        return;
    }
    std::vector<int32_t>& list = mChildren[child->getLobbyType()];
    if (std::find(list.begin(), list.end(), child->getGroupID()) == list.end())
        list.push_back(child->getGroupID());
}

void Lobby::removeChild(Lobby* child)
{
    hv_assert(child);
    // Looks only under the child's current type, so a child whose type changed after it was filed
    // would not be found. An emptied list stays in the map.
    const auto found = mChildren.find(child->getLobbyType());
    if (found != mChildren.end())
        removeFirst(found->second, child->getGroupID());
}

void Lobby::deleteChildren()
{
    // Works on a copy, because the destructor of a deleted child calls removeChild on this lobby
    // and changes the lists during the loop.
    const auto children = mChildren;
    for (const auto& [type, groupIDs] : children) {
        for (const int32_t groupID : groupIDs) {
            Lobby* child = LobbyService::instance()->getLobby(groupID);
            // A copy of this lobby or of one around it, filed as a child
            // under the same id (a group an add-groups command carries
            // again), names a lobby being destroyed: deleting it would
            // delete that lobby twice.
            if (child && child != this && !child->isAncestorOf(*this))
                delete child;
        }
    }
    // Drops the ids that are left, those that resolved to no lobby or were passed over above.
    mChildren.clear();
    if (mLobbyType == kGeneralRoomType)
        mRoles.clear();
}

int32_t Lobby::getChildCount() const
{
    size_t count = 0;
    for (const auto& [type, groupIDs] : mChildren)
        count += groupIDs.size();
    return static_cast<int32_t>(count);
}

// Appends to groupIDs without clearing it. True means that a list for the type exists, and that
// list may be empty after its last child has gone.
bool Lobby::getChildIDs(int32_t lobbyType, std::vector<int32_t>& groupIDs) const
{
    const auto found = mChildren.find(lobbyType);
    if (found == mChildren.end())
        return false;
    groupIDs.insert(groupIDs.end(), found->second.begin(), found->second.end());
    return true;
}

// Category 3 stands for the members, as accounts; the other known categories stand for child
// groups of the types in the table. Ids that do not resolve are left out, and an unknown category
// adds nothing.
void Lobby::getChildSortables(int32_t category, SortableList& sortables) const
{
    static const std::map<int32_t, std::vector<int32_t>> kCategoryTypes = {
        {1, {kGeneralRoomType}},
        {2, {kMatchType}},
        {4, {6, kTournamentKindType, 7, 8}},
        {5, {kLeagueType, kLeagueKindType}},
        {6, {kParticipantListType}},
    };
    if (category == 3) {
        std::vector<int32_t> members;
        getAllMembers(members);
        for (const int32_t accountID : members) {
            if (Account* account = AccountRegistry::instance()->find(accountID))
                sortables.push_back(account);
        }
        return;
    }
    const auto types = kCategoryTypes.find(category);
    if (types == kCategoryTypes.end())
        return;
    for (const int32_t type : types->second) {
        std::vector<int32_t> groupIDs;
        getChildIDs(type, groupIDs);
        for (const int32_t groupID : groupIDs) {
            // Matches are looked up through getMatch, so an id in the match list that it does not
            // resolve is left out.
            Lobby* child = category == 2 ? LobbyService::instance()->getMatch(groupID)
                                         : LobbyService::instance()->getLobby(groupID);
            if (child)
                sortables.push_back(child);
        }
    }
}

// Members.

void Lobby::addMember(int32_t accountID, int32_t role)
{
    hv_assert(kInvalidRole != role);
    if (mLobbyType == kGeneralRoomType) {
        // Entering a general room marks the account as online. An account missing from the
        // registry is still entered in the role list below.
        if (Account* account = AccountRegistry::instance()->find(accountID))
            account->setStatus(kOnlineStatus);
    }
    // An account already in this role moves to the end of its list. It leaves
    // this role's list only: taken from its lowest role, as removeMember
    // would, an account that also holds a lower role would lose that role and
    // stand twice in this one.
    std::vector<int32_t>& list = mRoles[role];
    removeFirst(list, accountID);
    list.push_back(accountID);
}

// Takes the account out of one role per call, the first that holds it: an account in roles 2 and 4
// loses 2 and is still a member through 4.
void Lobby::removeMember(int32_t accountID)
{
    for (auto& [role, members] : mRoles) {
        if (removeFirst(members, accountID))
            return;
    }
}

std::vector<int32_t> Lobby::getRoleMembers(int32_t role) const
{
    const auto found = mRoles.find(role);
    return found == mRoles.end() ? std::vector<int32_t>() : found->second;
}

int32_t Lobby::countRoleMembers(int32_t role) const
{
    const auto found = mRoles.find(role);
    return found == mRoles.end() ? 0 : static_cast<int32_t>(found->second.size());
}

// An account with several roles is reported with the first one in the map's order, so a test
// against a higher role fails for it.
int32_t Lobby::getRoleOfAccount(int32_t accountID) const
{
    for (const auto& [role, members] : mRoles) {
        if (std::find(members.begin(), members.end(), accountID) != members.end())
            return role;
    }
    return kInvalidRole;
}

// Appends role by role, so an account that holds two roles appears twice.
void Lobby::getAllMembers(std::vector<int32_t>& accountIDs) const
{
    for (const auto& [role, members] : mRoles)
        accountIDs.insert(accountIDs.end(), members.begin(), members.end());
}

bool Lobby::hasMember(int32_t accountID) const
{
    return getRoleOfAccount(accountID) != kInvalidRole;
}

bool Lobby::isPlayer(int32_t accountID) const
{
    // Leagues list their players in the participants property, while matches and tournaments use
    // the player role. In other lobbies nobody counts as a player.
    if (isLeagueKind()) {
        ValueData participants;
        return getProperty(1, kParticipantsKey, participants) && isIntegerListHolding(participants, accountID);
    }
    if (isMatch() || isTournament())
        return getRoleOfAccount(accountID) == kPlayerRole;
    return false;
}

// Finds a member by the start of the display name, ignoring capitals. A hit on the full name or on
// whole leading words wins at once; otherwise the first plain prefix match is returned. With
// "Annabel" listed before "Ann Lee", "ann" gives Ann Lee, and "anna" gives Annabel. 0 means an
// empty text or no match.
int32_t Lobby::findMemberByName(const std::string& text) const
{
    if (text.empty())
        return 0;
    const std::string query = toLowerCase(text);
    const size_t n = query.size();
    std::vector<int32_t> members;
    getAllMembers(members);
    int32_t firstPrefixMatch = 0;
    for (const int32_t accountID : members) {
        const Account* account = AccountRegistry::instance()->find(accountID);
        if (!account)
            continue;
        const std::string name = toLowerCase(account->getDisplayName());
        if (name.size() < n || name.compare(0, n, query) != 0)
            continue;
        // The length is compared first, so name[n] is read only when the name is longer than the
        // query.
        if (name.size() == n || name[n] == ' ')
            return accountID;
        if (firstPrefixMatch == 0)
            firstPrefixMatch = accountID;
    }
    return firstPrefixMatch;
}

// Tournament, draft and deck data.

void Lobby::emitTournamentStatus()
{
    emit changeTournamentStatus(mGroupID);
    // The container signals with this lobby's id, not its own, so that its listeners can tell
    // which child changed.
    if (Lobby* container = getContainer())
        emit container->changeTournamentStatus(mGroupID);
}

void Lobby::setTournamentRound(int32_t round)
{
    mTournamentRound = round;
    emitTournamentStatus();
}

void Lobby::setSubState(int32_t subState)
{
    mSubState = subState;
    emitTournamentStatus();
}

void Lobby::setStandings(const std::vector<LobbyStanding>& standings)
{
    // Stored before the signals, so that a directly connected slot already reads the new
    // standings.
    mStandings = standings;
    emit updateParticipants(mGroupID);
    if (Lobby* container = getContainer())
        emit container->updateParticipants(mGroupID);
}

// An account without an entry gives two zeros, the same as an entry that holds zeros;
// getStandingsPosition tells the two apart with -1.
std::pair<int32_t, int32_t> Lobby::getStandingsEntry(int32_t accountID) const
{
    for (const LobbyStanding& entry : mStandings) {
        if (entry.accountID == accountID)
            return {entry.firstValue, entry.secondValue};
    }
    return {0, 0};
}

// Counts from 1 in the order in which the standings were given; nothing is sorted here.
int32_t Lobby::getStandingsPosition(int32_t accountID) const
{
    for (size_t i = 0; i < mStandings.size(); ++i) {
        if (mStandings[i].accountID == accountID)
            return static_cast<int32_t>(i + 1);
    }
    return -1;
}

// Follows the order of the standings, and stays empty for a lobby that is no tournament even if it
// has standings.
std::vector<int32_t> Lobby::getRankedPlayers() const
{
    std::vector<int32_t> players;
    if (isTournament()) {
        for (const LobbyStanding& entry : mStandings)
            players.push_back(entry.accountID);
    }
    return players;
}

void Lobby::setDeck(std::unique_ptr<Deck> deck)
{
    mDeck = std::move(deck);
}

// Leaves the lobby without a deck, so a later writeFields may fill it again from the deck store.
std::unique_ptr<Deck> Lobby::takeDeck()
{
    return std::move(mDeck);
}

int32_t Lobby::getTournamentStructure() const
{
    ValueData structure;
    return getProperty(1, kStructureKey, structure) && structure.isIntegerValue() ? structure.getValueAsInteger() : 0;
}

// Selection is the default: a missing property, one of another type or a 0 still requires a deck.
// The sealed structure is tested first and overrides the property.
bool Lobby::requiresDeckSelection() const
{
    if (getTournamentStructure() == kSealedStructure)
        return false;
    ValueData noSelection;
    return !(getProperty(1, kNoDeckSelectionKey, noSelection) && noSelection.isIntegerValue()
             && noSelection.getValueAsInteger() != 0);
}

// Joining.

bool Lobby::isJoinOptionSet(int32_t option) const
{
    ValueData options;
    return getSortValue(kOptionsKey, options) && options.isIntegerListValue() && options.integerListContains(option);
}

// Returns the first objection, or an empty string for none. Without players there is no host to
// ask, so the buddies and guild options have no effect either.
std::string Lobby::refusalForHost(const Account& me) const
{
    const std::vector<int32_t> players = getRoleMembers(kPlayerRole);
    if (players.empty())
        return {};
    const Account* host = AccountRegistry::instance()->find(players.front());
    ValueData list;
    if (host && host->getSortValue(kIgnoreListAccountKey, list) && isIntegerListHolding(list, me.getID()))
        return withArg(lobbyText("You are being ignored by %1."), host->getDisplayName());
    if (isJoinOptionSet(kBuddiesOnlyOption)) {
        ValueData buddies;
        // A host missing from the registry has no buddy list to consult, so this option refuses.
        // The ignore and guild tests need the host's data and are skipped in that case.
        if (!host || !host->getSortValue(kBuddyListAccountKey, buddies) || !isIntegerListHolding(buddies, me.getID()))
            return lobbyText("This match is for buddies only.");
    }
    if (isJoinOptionSet(kGuildOnlyOption) && host && host->getGuildID() != me.getGuildID())
        return withArg(lobbyText("This match is for %1 guild members only."), host->getGuildName());
    return {};
}

std::string Lobby::refusalForRating(const Account& me) const
{
    ValueData value;
    // A missing or non-integer property reads as 0, which for the threshold means that there is no
    // restriction.
    const auto integerOf = [&](int32_t key) {
        return getSortValue(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
    };
    const int32_t threshold = integerOf(kRatingThresholdKey);
    if (threshold <= 0)
        return {};
    const int32_t kind = integerOf(kRatingKindKey);
    const int32_t comparison = integerOf(kRatingComparisonKey);
    ValueData ratingValue;
    // The kind doubles as the account's sort key, so kind 4041 reads the account's value under
    // 4041. An account without that rating counts as 0: it fails "greater than 1500" but passes
    // "less than 1500".
    const int32_t rating = me.getSortValue(kind, ratingValue) && ratingValue.isIntegerValue()
                               ? ratingValue.getValueAsInteger()
                               : 0;
    if (ratingPasses(rating, threshold, comparison))
        return {};
    // The three arguments go in with one call, so a translation may reorder the markers. Kind
    // 4041, comparison 3 and threshold 1500 give "a constructed rating greater than 1500".
    return QString::fromStdString(lobbyText("This match is restricted to users with a %1 rating %2 %3."))
        .arg(QString::fromStdString(ratingKindWord(kind)), QString::fromStdString(comparisonWords(comparison)),
             QString::number(threshold))
        .toStdString();
}

// The tests run in a fixed order and the first refusal is the one reported. errorText is written
// only when the answer is false, and is left empty when there is no current account.
bool Lobby::canJoin(std::string& errorText) const
{
    const Account* me = ClientApplication::instance()->getCurrentAccount();
    if (!me) {
        errorText.clear();
        return false;
    }
    std::string refusal;
    const auto* match = dynamic_cast<const Match*>(this);
    ValueData limit;
    if (match && match->isStarted()) {
        refusal = lobbyText("The match has already started.");
    } else if (match && getSortValue(kPlayerLimitKey, limit) && limit.isIntegerValue()
               && countRoleMembers(kPlayerRole) >= limit.getValueAsInteger() && isJoinOptionSet(kObserversOption)) {
        refusal = lobbyText("The match is full.");
    } else if (refusal = refusalForHost(*me); refusal.empty()) {
        // Reached only when the host has no objection; otherwise the host's refusal stands and the
        // tests below are skipped.
        ValueData classes;
        ValueData invited;
        // One matching class is enough. A property that is absent or no string list restricts
        // nobody, while an empty list admits nobody. The list of invited users below follows the
        // same rule with account ids.
        if (getSortValue(kAccountClassesKey, classes) && classes.isStringListValue()
            && std::none_of(classes.getValueAsStringList().begin(), classes.getValueAsStringList().end(),
                            [&](const std::string& name) { return me->isInGroup(name); })) {
            refusal = lobbyText("This match is restricted to certain account classes.");
        } else if (getSortValue(kInvitedKey, invited) && invited.isIntegerListValue()
                   && !invited.integerListContains(me->getID())) {
            refusal = lobbyText("This match is restricted to invited users.");
        } else {
            refusal = refusalForRating(*me);
        }
    }
    if (refusal.empty())
        return true;
    errorText = refusal;
    return false;
}

// Signals.

void Lobby::emitUpdateChildren()
{
    emit updateChildren();
}

void Lobby::emitUpdateParticipants()
{
    emit updateParticipants();
    emit updateParticipants(mGroupID);
    // Group 1 and lower ids do not pass the signal on to a container.
    if (mGroupID > 1) {
        if (Lobby* container = getContainer())
            emit container->updateParticipants(mGroupID);
    }
}

void Lobby::emitUpdateParticipantsFor(int32_t groupID)
{
    emit updateParticipants(groupID);
}

void Lobby::emitReceiveText(int32_t groupID, int32_t targetID, const QString& text, int32_t disposition,
                            int32_t senderID)
{
    // Text from an ignored sender is dropped here, before it reaches a listener of the signal.
    if (LobbyService::instance()->isIgnored(senderID))
        return;
    emit receiveText(groupID, targetID, text, disposition, senderID);
}

void Lobby::emitUpdateMatchState(int32_t groupID)
{
    emit updateMatchState(groupID);
}

void Lobby::emitUpdateLeagueInfo()
{
    emit updateLeagueInfo();
}

// Archive.

BinaryStream& Lobby::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting Lobby\n");
    writeFields(stream);
    annotateStream(stream, "Ending Lobby\n");
    return endWriting(stream);
}

// The order of the fields is the format, and readFields must take them in the same order. A new
// field belongs at the end, behind a higher version, so that older data can still be read.
void Lobby::writeFields(BinaryStream& stream) const
{
    annotateStream(stream, "Property sets:\n");
    // Empty sets are written too, as null pointers, because the reader expects one entry for each
    // slot.
    for (const auto& pset : mPropertySets)
        writeOwnedPointer(stream, pset.get());
    // A role without members still writes its empty list; leaving it out would shift what is read
    // after it.
    for (int32_t role = kGeneralRole; role <= kStaffRole; ++role)
        writeRoleField(stream, kRoleLabels[role - 1], getRoleMembers(role));
    writeIntField(stream, "Containing GroupID:\n", mContainingGroupID);
    writeIntField(stream, "GroupID:\n", mGroupID);
    writeIntField(stream, "eLobbyTypeID:\n", mLobbyType);
    ValueData deckKey;
    // Fills in the deck just before it is written, and keeps it in the lobby although the method
    // is const. A deck already set wins over the key. The stored deck is cloned because mDeck owns
    // its object and would otherwise delete the store's.
    if (!mDeck && getProperty(1, kDeckKey, deckKey) && deckKey.isStringValue()) {
        // Only a key of the deck store; a path never reaches the file system.
        if (const Deck* stored = DeckDB::instance()->getCachedDeck(deckKey.getValueAsString()))
            mDeck.reset(stored->clone());
    }
    annotateStream(stream, "deck:\n");
    writeOwnedPointer(stream, mDeck.get());
    writeIntField(stream, "tournamentRound:\n", mTournamentRound);
    writeIntField(stream, "subState: \n", mSubState);
}

bool Lobby::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The steps stop at the first failure. Fields read until then keep their new values, so after
    // false the lobby may be partly filled.
    return readHeader(stream, version) && readFields(stream, version) && endReading(stream);
}

bool Lobby::readFields(BinaryStream& stream, int32_t version)
{
    for (auto& pset : mPropertySets) {
        if (!readOwnedPointer(stream, pset))
            return false;
    }
    for (int32_t role = kGeneralRole; role <= kStaffRole; ++role) {
        std::vector<int32_t> members;
        if (!ContainerReader<std::vector<int32_t>>(stream).read(members))
            return false;
        // An empty list removes the role, so that members held before reading do not survive, and
        // no empty entry is stored.
        if (members.empty())
            mRoles.erase(role);
        else
            mRoles[role] = std::move(members);
    }
    if (!stream.readInt(mContainingGroupID) || !stream.readInt(mGroupID) || !stream.readInt(mLobbyType))
        return false;
    if (version >= 2 && !readOwnedPointer(stream, mDeck))
        return false;
    // Version 1 ends after the lobby type, version 2 adds the deck, and version 3 adds the round
    // and the sub-state. Fields that an older version lacks keep the values they had.
    return version < 3 || (stream.readInt(mTournamentRound) && stream.readInt(mSubState));
}

#include "moc_lobby.cpp"
