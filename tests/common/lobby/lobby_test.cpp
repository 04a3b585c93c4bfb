/*
 * Exercises lobbies and matches in memory: the sort values derived from their properties, the
 * checks before joining, members by role, the tree of containers and children, and the signals
 * that travel up that tree. Groups come from the fixture's registered(), which enters them in
 * LobbyService under an id, and groups refer to each other by those ids. The service, the account
 * registry and the client application are shared state, so each test relies on the fixture's
 * TearDown to clear what the last one left. TearDown deletes a group only while it is still
 * registered, which lets a test delete groups itself.
 */
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/lobby/match.h"
#include "lobbyfixture.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/values.h"

#include <QMetaMethod>
#include <QMetaType>

#include <functional>

namespace {

// Wraps a list of texts as a property value, for the settings that hold names, such as 4060.
ValueData stringListValue(const StringList& texts)
{
    ValueData value;
    // The value has to become a string list first, because the next line assigns through the
    // reference that getValueAsStringList returns.
    value.ensureStringList();
    value.getValueAsStringList() = texts;
    return value;
}

using SortValuesTest = LobbyFixture;

// The title 4006 is stored in set 2 and is also one of the keys asked for, so the test shows that
// getSortValue does not fall back to another set.
TEST_F(SortValuesTest, ALobbyWithoutItsFirstSetAnswersNoKey)
{
    Lobby* lobby = registered(3);
    lobby->setProperty(2, 4006, stringValue("elsewhere"));
    for (const int32_t key : {4012, 4014, 4015, 4018, 4019, 4021, 4026, 4030, 4031, 4006}) {
        ValueData value;
        EXPECT_FALSE(lobby->getSortValue(key, value)) << key;
    }
}

// Each row asks one group for one key and checks both the return value and the value written. Some
// keys copy a property, as 4022 gives the 6 stored under 4008. Others are worked out: 4058 gives 3
// for the three entries of the list under 4029, and 4031 gives the title in lower case.
TEST_F(SortValuesTest, ComputedKeysReadTheFirstSet)
{
    // Key 4024 answers with this name in lower case, so the account must exist before the rows are
    // checked.
    account(70, "Orla Vance");
    Lobby* room = registered(3);
    room->setFirstSetProperty(4005, integerListValue({3, 2}));
    room->setFirstSetProperty(4006, stringValue("Friday Duels"));
    room->setFirstSetProperty(4017, integerValue(11));
    room->setFirstSetProperty(4007, integerValue(3));
    room->setFirstSetProperty(4008, integerValue(6));
    room->setFirstSetProperty(4009, integerValue(5));
    room->setFirstSetProperty(4010, integerValue(2));
    room->addMember(70, kPlayerRole);
    Lobby* kind = registered(4, Lobby::kTournamentKindType);
    kind->setFirstSetProperty(4006, stringValue("t"));
    // Key 4018 gives 3 for room 3 and 4 for group 4, but 812 for this league, which is the number
    // stored under its 4064.
    Lobby* league = registered(5, Lobby::kLeagueKindType);
    league->setFirstSetProperty(4064, integerValue(812));
    Lobby* list = registered(6, Lobby::kParticipantListType);
    list->setFirstSetProperty(4029, integerListValue({1, 2, 3}));
    list->addMember(70, kPlayerRole);

    struct Case
    {
        Lobby* lobby;
        int32_t key;
        // The return value and the output are checked apart because they can differ: the room
        // returns false for 4019 and still writes 0.
        bool answered;
        ValueData expected;
    };
    const Case cases[] = {
        {room, 4012, true, integerValue(1)},      {room, 4014, true, integerValue(0)},
        {room, 4015, true, integerValue(0)},      {room, 4026, true, integerValue(1)},
        {room, 4018, true, integerValue(3)},      {kind, 4018, true, integerValue(4)},
        {league, 4018, true, integerValue(812)},  {room, 4019, false, integerValue(0)},
        {room, 4021, true, integerValue(1)},      {list, 4058, true, integerValue(3)},
        {room, 4024, true, stringValue("orla vance")}, {list, 4020, false, kUntouched},
        {room, 4025, true, integerValue(11)},     {room, 4030, true, integerValue(1)},
        {room, 4031, true, stringValue("friday duels")}, {kind, 4024, false, kUntouched},
        {room, 4020, true, integerValue(5)},      {room, 4022, true, integerValue(6)},
        {room, 4023, true, integerValue(3)},      {room, 4027, true, integerValue(2)},
        {kind, 4022, false, kUntouched},
    };
    for (const Case& c : cases) {
        // Starting from the marker shows whether a key without an answer wrote anything. Key 4020
        // on the participant list has to leave it as it was.
        ValueData value(kUntouched);
        EXPECT_EQ(c.lobby->getSortValue(c.key, value), c.answered) << c.key;
        EXPECT_TRUE(value.equivalentTo(c.expected)) << c.key << ": " << value.toString();
    }
    // Property 627 takes precedence over 4017: key 4025 answered 11 in the table and answers 4
    // once 627 is set.
    room->setFirstSetProperty(627, integerValue(4));
    ValueData timeControl;
    ASSERT_TRUE(room->getSortValue(4025, timeControl));
    EXPECT_EQ(timeControl.getValueAsInteger(), 4);
}

// A started match answers 1 for key 4019, where the room in the previous test returned false. The
// second half fixes that stored values are read by their exact type and are not converted.
TEST_F(SortValuesTest, AStartedMatchSortsAsStartedAndOptionsMustBeAList)
{
    auto* match = registered<Match>(8);
    // Without a first set getSortValue answers nothing, so one property is stored before the key
    // is asked for.
    match->setFirstSetProperty(4006, stringValue("m"));
    match->setStarted(true);
    ValueData started;
    ASSERT_TRUE(match->getSortValue(4019, started));
    EXPECT_EQ(started.getValueAsInteger(), 1);
    match->setFirstSetProperty(4005, integerValue(3));
    // hasOption asserts when 4005 is not a list. canJoin and allowsObservers meet the same kind of
    // value in later tests and simply treat it as no options.
    EXPECT_HV_ASSERT(match->hasOption(3), "mTypeID == kIntegerListTypeID");
    match->setFirstSetProperty(4006, integerValue(1));
    ValueData title;
    EXPECT_HV_ASSERT(match->getSortValue(4031, title), "mTypeID == kStringTypeID");
}

// Sets up one match, 50, with account 20 as its only player and so its host, and account 30 as the
// one who wants to join. A test changes the match or the accounts and then asks refusal() for the
// outcome.
class JoinCheckTest : public LobbyFixture
{
protected:
    void SetUp() override
    {
        LobbyFixture::SetUp();
        mHost = account(20, "Brannoc");
        mMe = account(30, "Ilse");
        // canJoin judges the current account, which is why no account is passed to it. Without
        // this line every check would end in the refusal that has no text.
        ClientApplication::instance()->setCurrentAccount(30);
        mMatch = registered<Match>(50);
        mMatch->addMember(20, kPlayerRole);
    }

    // Returns the text of the refusal, or "unchanged" when joining is allowed. This works because
    // canJoin leaves the text alone when it allows and overwrites it when it refuses.
    std::string refusal() const
    {
        std::string text = "unchanged";
        const bool allowed = mMatch->canJoin(text);
        // Ties the two results together: a refusal that forgot its text, or a text written while
        // allowing, fails here whatever the case expects.
        EXPECT_EQ(allowed, text == "unchanged") << text;
        return text;
    }

public:
    // These are public because the table's lambdas reach them through a JoinCheckTest reference,
    // and a class derived from the fixture may not use protected members that way. SetUp assigns
    // them anew each time, since TearDown deletes the match and destroys the account registry.
    Account* mHost = nullptr;
    Account* mMe = nullptr;
    Match* mMatch = nullptr;
};

// The old text has to be cleared, so a caller that shows the text never shows one from an earlier
// check.
TEST_F(JoinCheckTest, NoCurrentAccountRefusesWithoutText)
{
    ClientApplication::instance()->clearCurrentAccount();
    std::string text = "stale";
    EXPECT_FALSE(mMatch->canJoin(text));
    EXPECT_EQ(text, "");
}

// Each case starts from the open match of SetUp, and its arrange step adds the settings that
// matter. Where two rules could refuse, the expected text also fixes which one is asked first.
TEST_F(JoinCheckTest, EachRuleRefusesWithItsText)
{
    struct Case
    {
        const char* name;
        std::function<void(JoinCheckTest&)> arrange;
        std::string expected;
    };
    // The match's rating rule (threshold, comparison, kind) and my rating of
    // that kind.
    const auto ratingRule = [](int32_t threshold, int32_t comparison, int32_t kind, int32_t mine) {
        // Captures by value, since the returned function runs long after the arguments of
        // ratingRule are gone.
        return [=](JoinCheckTest& t) {
            t.mMatch->setFirstSetProperty(4062, integerValue(threshold));
            t.mMatch->setFirstSetProperty(4063, integerValue(comparison));
            // The kind is itself a property key of the account: with 4041 here, the rating
            // compared is the one the next line stores under 4041.
            t.mMatch->setFirstSetProperty(4061, integerValue(kind));
            t.mMe->setProperty(kind, integerValue(mine));
        };
    };
    // The rating cases sit on either side of the threshold 1500. Comparison 3 refuses 1500 itself,
    // 4 allows 1499 and refuses 1500, 5 allows 1500 and refuses 1501, and 6 allows 1500 and
    // refuses 1499.
    const Case cases[] = {
        {"open", [](JoinCheckTest&) {}, "unchanged"},
        {"started", [](JoinCheckTest& t) { t.mMatch->setStarted(true); }, "The match has already started."},
        {"full with observers",
         [](JoinCheckTest& t) {
             // The host already fills the single place. The refusal also needs option 3 in the
             // list below: the next case sets the same limit without it and may join.
             t.mMatch->setFirstSetProperty(4008, integerValue(1));
             t.mMatch->setFirstSetProperty(4005, integerListValue({3}));
         },
         "The match is full."},
        {"full without observers",
         [](JoinCheckTest& t) { t.mMatch->setFirstSetProperty(4008, integerValue(1)); }, "unchanged"},
        {"ignored",
         [](JoinCheckTest& t) {
             // Option 1 alone would refuse with the text for buddies, as the next case shows, so
             // this case also fixes that being ignored is reported first.
             t.mHost->setProperty(4115, integerListValue({30}));
             t.mMatch->setFirstSetProperty(4005, integerListValue({1}));
         },
         "You are being ignored by Brannoc."},
        {"buddies only",
         [](JoinCheckTest& t) { t.mMatch->setFirstSetProperty(4005, integerListValue({1})); },
         "This match is for buddies only."},
        // The host's rules need a host: a match without players has none.
        {"buddies only without players",
         [](JoinCheckTest& t) {
             t.mMatch->removeMember(20);
             t.mMatch->setFirstSetProperty(4005, integerListValue({1, 4}));
         },
         "unchanged"},
        {"options that are no list",
         [](JoinCheckTest& t) { t.mMatch->setFirstSetProperty(4005, integerValue(1)); }, "unchanged"},
        {"a buddy",
         [](JoinCheckTest& t) {
             t.mMatch->setFirstSetProperty(4005, integerListValue({1}));
             // Being in the host's list 4032 satisfies option 1, which refuses the same account
             // two cases earlier.
             t.mHost->setProperty(4032, integerListValue({30}));
         },
         "unchanged"},
        {"no classes", [](JoinCheckTest& t) { t.mMatch->setFirstSetProperty(4060, stringListValue({})); },
         "This match is restricted to certain account classes."},
        {"in a class",
         [](JoinCheckTest& t) {
             // One name in common is enough. An empty list, as in the case before, still counts as
             // a restriction and lets nobody without a class in.
             t.mMatch->setFirstSetProperty(4060, stringListValue({"Volunteer", "Staff"}));
             t.mMe->setProperty(Account::kGroupNamesKey, stringListValue({"Staff"}));
         },
         "unchanged"},
        {"not invited", [](JoinCheckTest& t) { t.mMatch->setFirstSetProperty(4059, integerListValue({20, 31})); },
         "This match is restricted to invited users."},
        {"rating too low", ratingRule(1500, 3, 4041, 1500),
         "This match is restricted to users with a constructed rating greater than 1500."},
        {"rating below for another comparison", ratingRule(1500, 4, 4042, 1499), "unchanged"},
        {"rating at or above for another comparison", ratingRule(1500, 4, 4040, 1500),
         "This match is restricted to users with a overall rating less than 1500."},
        {"greater than or equal at the threshold", ratingRule(1500, 6, 4042, 1500), "unchanged"},
        {"greater than or equal below the threshold", ratingRule(1500, 6, 4042, 1499),
         "This match is restricted to users with a multiplayer rating greater than or equal to 1500."},
        {"less than or equal at the threshold", ratingRule(1500, 5, 4043, 1500), "unchanged"},
        {"less than or equal above the threshold", ratingRule(1500, 5, 4043, 1501),
         "This match is restricted to users with a sealed rating less than or equal to 1500."},
        // This client keeps no guilds: the host and I are of the same one.
        {"guild only, the same guild",
         [](JoinCheckTest& t) { t.mMatch->setFirstSetProperty(4005, integerListValue({4})); }, "unchanged"},
        {"rating rule off", [](JoinCheckTest& t) { t.mMatch->setFirstSetProperty(4062, integerValue(0)); },
         "unchanged"},
        {"started comes first",
         [](JoinCheckTest& t) {
             // Both rules would refuse here, and the started match must win over the buddies.
             t.mMatch->setStarted(true);
             t.mMatch->setFirstSetProperty(4005, integerListValue({1}));
         },
         "The match has already started."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the whole fixture, because a case leaves its settings on the match and both
        // accounts. The framework has already run SetUp once and will run TearDown once more at
        // the end, so the order here has to be TearDown and then SetUp.
        TearDown();
        SetUp();
        c.arrange(*this);
        EXPECT_EQ(refusal(), c.expected);
    }
}

using DeckSelectionTest = LobbyFixture;

// Sealed play and groups that say so join without a deck; every other group
// asks for one.
TEST_F(DeckSelectionTest, OnlySealedOrAFlaggedGroupJoinsWithoutADeck)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int32_t, ValueData>> properties;
        int32_t structure;
        bool requiresDeck;
    };
    // The structure is read from 4007, and the value 2 is the one that needs no deck. A text "2"
    // is not converted: it reads as structure 0 and a deck is asked for. Property 4097 set to 1
    // lifts the demand for structure 1, while 0 leaves it in place.
    const Case cases[] = {
        {"no settings", {}, 0, true},
        {"constructed", {{4007, integerValue(1)}}, 1, true},
        {"sealed", {{4007, integerValue(2)}}, 2, false},
        {"draft", {{4007, integerValue(3)}}, 3, true},
        {"structure that is no number", {{4007, stringValue("2")}}, 0, true},
        {"no deck selection", {{4007, integerValue(1)}, {4097, integerValue(1)}}, 1, false},
        {"deck selection left on", {{4007, integerValue(3)}, {4097, integerValue(0)}}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh group for each case keeps properties from leaking into the next one. For the
        // case without settings the loop below stores nothing, so the group is asked without a
        // first set.
        Lobby lobby;
        lobby.setLobbyType(Lobby::kTournamentKindType + 1);
        for (const auto& [key, value] : c.properties)
            lobby.setFirstSetProperty(key, value);
        EXPECT_EQ(lobby.getTournamentStructure(), c.structure);
        EXPECT_EQ(lobby.requiresDeckSelection(), c.requiresDeck);
    }
}

using MembersTest = LobbyFixture;

// A role's list is kept in order of joining. Adding 1, 2 and then 1 again gives {2, 1}, because
// joining again moves the account to the end instead of listing it twice.
TEST_F(MembersTest, RolesKeepTheirOrderAndTheLowestRoleAnswers)
{
    Lobby* lobby = registered(3, 2);
    lobby->addMember(1, kPlayerRole);
    lobby->addMember(2, kPlayerRole);
    lobby->addMember(1, kPlayerRole);
    EXPECT_EQ(lobby->getRoleMembers(kPlayerRole), (std::vector<int32_t>{2, 1}));
    // Account 2 now holds two roles, and getRoleOfAccount reports the lower one.
    lobby->addMember(2, kGeneralRole);
    EXPECT_EQ(lobby->getRoleOfAccount(2), kGeneralRole);
    EXPECT_TRUE(lobby->isPlayer(1));
    // Takes the account out of its lowest role only. Account 2 loses the general role and is still
    // a player, so one call does not always remove an account from the group.
    lobby->removeMember(2);
    EXPECT_EQ(lobby->getRoleMembers(kGeneralRole), std::vector<int32_t>());
    EXPECT_EQ(lobby->getRoleOfAccount(2), kPlayerRole);
    std::vector<int32_t> all;
    lobby->getAllMembers(all);
    EXPECT_EQ(all, (std::vector<int32_t>{2, 1}));
    EXPECT_HV_ASSERT(lobby->addMember(5, kInvalidRole), "kInvalidRole != role");
}

// Joining a role again moves the account to the end of that role alone; a
// lower role it holds stays.
TEST_F(MembersTest, JoiningARoleAgainKeepsTheOtherRoles)
{
    Lobby* lobby = registered(3, 2);
    lobby->addMember(1, kGeneralRole);
    lobby->addMember(1, kPlayerRole);
    lobby->addMember(2, kPlayerRole);
    lobby->addMember(1, kPlayerRole);
    // The player list went from {1} to {1, 2} to {2, 1}, while the general list was not touched.
    EXPECT_EQ(lobby->getRoleMembers(kGeneralRole), std::vector<int32_t>{1});
    EXPECT_EQ(lobby->getRoleMembers(kPlayerRole), (std::vector<int32_t>{2, 1}));
}

TEST_F(MembersTest, AnAccountJoiningARoomIsOnline)
{
    Account* member = account(4, "Tamsin");
    // Starts from a status other than 2, so the 2 found afterwards can only come from addMember.
    member->setStatus(5);
    registered(3)->addMember(4, kObserverRole);
    EXPECT_EQ(member->getStatus(), 2);
}

// The search ignores case. "jo" finds Jo Marsh, whose first word it equals, although Jonquil
// joined earlier and also starts with it. Once account 2 is gone, the prefix finds Jonquil, who
// joined before Joss.
TEST_F(MembersTest, FindsMembersByAWholeWordBeforeAPrefix)
{
    account(1, "Jonquil");
    account(2, "Jo Marsh");
    account(3, "Joss");
    Lobby* lobby = registered(3);
    // Id 99 has no account created for it, so the search has to cope with a member without a known
    // name.
    for (const int32_t id : {1, 2, 3, 99})
        lobby->addMember(id, kGeneralRole);
    EXPECT_EQ(lobby->findMemberByName("JO"), 2);
    EXPECT_EQ(lobby->findMemberByName("jo"), 2);
    lobby->removeMember(2);
    EXPECT_EQ(lobby->findMemberByName("jo"), 1);
    EXPECT_EQ(lobby->findMemberByName("joss"), 3);
    // A search text longer than the name does not match, even though it starts with that name. No
    // match is reported as 0.
    EXPECT_EQ(lobby->findMemberByName("jonquil the bold"), 0);
    EXPECT_EQ(lobby->findMemberByName(""), 0);
}

using HierarchyTest = LobbyFixture;

TEST_F(HierarchyTest, ChildCategoriesListTheirTypesInOrder)
{
    Lobby* parent = registered(1);
    Lobby* five = registered(5, 5);
    Lobby* six = registered(6, 6);
    Lobby* league = registered(9, 9);
    Lobby* currentLeague = registered(10, 10);
    auto* match = registered<Match>(2);
    Lobby* room = registered(7);
    Lobby* participants = registered(11, 11);
    // The element type is spelled out because match is a Match pointer and the others are Lobby
    // pointers, so the compiler could not deduce one type from the braces.
    for (Lobby* child : std::initializer_list<Lobby*>{five, six, league, currentLeague, match, room, participants})
        child->setContainer(parent);
    parent->addMember(77, kGeneralRole);
    account(77, "Wren");
    // Categories 4 and 5 cover two types each and list the higher one first: 6 before 5 and 10
    // before 9, the reverse of the order in which the groups were filed. Category 3 lists member
    // accounts instead of groups, and 7 has nothing to list.
    const std::vector<std::pair<int32_t, SortableList>> expected = {
        {1, {room}},
        {2, {match}},
        {3, {AccountRegistry::instance()->find(77)}},
        {4, {six, five}},
        {5, {currentLeague, league}},
        {6, {participants}},
        {7, {}},
    };
    for (const auto& [category, sortables] : expected) {
        SortableList listed;
        parent->getChildSortables(category, listed);
        EXPECT_EQ(listed, sortables) << category;
    }
    // Counts the seven child groups. Member 77 is listed in category 3 but is no child.
    EXPECT_EQ(parent->getChildCount(), 7);
}

TEST_F(HierarchyTest, AGroupIsNeverFiledUnderItselfOrItsDescendant)
{
    // Has to exist before the first refusal, so that the message ends up in the directory that is
    // read below.
    const TemporaryLogDirectory logs;
    Lobby* top = registered(1);
    Lobby* middle = registered(2);
    Lobby* bottom = registered(3);
    middle->setContainer(top);
    bottom->setContainer(middle);
    // Bottom already sits below top through middle, so this would close a loop. The request is
    // dropped and top keeps container 0, and the next line likewise leaves middle in group 1.
    top->setContainer(bottom);
    middle->setContainer(middle);
    EXPECT_EQ(top->getContainingGroupID(), 0);
    EXPECT_EQ(middle->getContainingGroupID(), 1);
    // addChild makes the same check as setContainer, so filing from the parent's side is no way
    // around it.
    bottom->addChild(top);
    EXPECT_EQ(bottom->getChildCount(), 0);
    EXPECT_NE(logs.read("hv_error.log").find("Lobby: refused to file group 1 as a child of 3"), std::string::npos);
    // Middle and bottom go with top. TearDown then finds no group under their ids and does not
    // touch the old pointers.
    delete top;
    EXPECT_EQ(LobbyService::instance()->getLobby(2), nullptr);
    EXPECT_EQ(LobbyService::instance()->getLobby(3), nullptr);
}

TEST_F(HierarchyTest, DeletingALobbyDeletesItsChildrenFirstAndLeavesItsContainer)
{
    Lobby* room = registered(1);
    Lobby* tournament = registered(2, 6);
    Lobby* match = registered<Match>(3);
    tournament->setContainer(room);
    match->setContainer(tournament);
    // The client's current lobby is the one about to be deleted, and it must be reset to null
    // instead of pointing at a deleted group.
    ClientApplication::instance()->setLobby(tournament);
    bool matchDeleted = false;
    // The lambda runs inside the delete below, while the match is being destroyed, so it sees the
    // state between the deletion of the child and that of its container.
    QObject::connect(match, &QObject::destroyed, [&] {
        matchDeleted = true;
        // The child goes while its container is still registered.
        EXPECT_NE(LobbyService::instance()->getLobby(2), nullptr);
    });
    delete tournament;
    EXPECT_TRUE(matchDeleted);
    EXPECT_EQ(ClientApplication::instance()->getLobby(), nullptr);
    EXPECT_EQ(LobbyService::instance()->getLobby(3), nullptr);
    EXPECT_EQ(room->getChildCount(), 0);
}

// A copy that was never given to LobbyService may carry the same ids as a registered group. Its
// destructor must not unregister group 3, take it out of room 1, or delete the children the copy
// lists.
TEST_F(HierarchyTest, AnUnregisteredCopyLeavesTheRegisteredGroupAlone)
{
    Lobby* room = registered(1);
    Lobby* match = registered<Match>(3);
    match->setContainer(room);
    auto copy = std::make_unique<Match>();
    copy->setGroupID(3);
    copy->setContainingGroupID(1);
    // Group 4 is registered in its own right and outlives the copy. TearDown deletes it.
    copy->addChild(registered(4));
    copy.reset();
    EXPECT_EQ(LobbyService::instance()->getLobby(3), match);
    EXPECT_NE(LobbyService::instance()->getLobby(4), nullptr);
    EXPECT_EQ(room->getChildCount(), 1);
}

// A copy carried under a registered group's id, or the id of the group
// around it, files that group among its own children; deleting the group
// deletes it once.
TEST_F(HierarchyTest, AGroupFiledAmongItsOwnChildrenIsDeletedOnce)
{
    Lobby* room = registered(1);
    Lobby* match = registered<Match>(3);
    match->setContainer(room);
    // The copies live on the stack, so deleting the room must not delete through the pointers
    // handed to addChild. Only the registered groups with those ids may go.
    Lobby roomCopy;
    roomCopy.setGroupID(1);
    Match matchCopy;
    matchCopy.setGroupID(3);
    room->addChild(&roomCopy);
    match->addChild(&roomCopy);
    match->addChild(&matchCopy);
    // The room now lists 3, the match, and 1, its own id. The match lists 1 and 3 as well, so the
    // deletion below meets both ids again while it is under way.
    EXPECT_EQ(room->getChildCount(), 2);
    delete room;
    EXPECT_EQ(LobbyService::instance()->getLobby(1), nullptr);
    EXPECT_EQ(LobbyService::instance()->getLobby(3), nullptr);
}

// Groups read from outside may name each other as containers; filing a
// child under one of them still ends.
TEST_F(HierarchyTest, ContainersThatNameEachOtherStillTakeAChild)
{
    Lobby* first = registered(10);
    Lobby* second = registered(11);
    // setContainingGroupID only stores the number and accepts the loop that setContainer would
    // refuse.
    first->setContainingGroupID(11);
    second->setContainingGroupID(10);
    Lobby* child = registered(12);
    // Going up from group 10 leads to 11 and back to 10 and never reaches 0, so a walk that waits
    // for the topmost group would not end.
    first->addChild(child);
    std::vector<int32_t> children;
    first->getChildIDs(Lobby::kGeneralRoomType, children);
    EXPECT_EQ(children, std::vector<int32_t>{12});
}

// setContainer on a group that is already filed moves it: the old container drops it before the
// test looks, so the group is never counted in both.
TEST_F(HierarchyTest, AMovedGroupLeavesItsOldContainer)
{
    Lobby* first = registered(1);
    Lobby* second = registered(2);
    auto* match = registered<Match>(3);
    match->setContainer(first);
    match->setContainer(second);
    EXPECT_EQ(first->getChildCount(), 0);
    EXPECT_EQ(second->getChildCount(), 1);
    EXPECT_EQ(match->getContainer(), second);
}

// Unlike setContainer, setContainingGroupID can be used once: it asserts that the stored id is
// still 0. No group 7 is registered, so the id is accepted without being looked up.
TEST_F(HierarchyTest, SettingTheContainerTwiceIsRefused)
{
    Lobby* lobby = registered(3);
    lobby->setContainingGroupID(7);
    EXPECT_HV_ASSERT(lobby->setContainingGroupID(8), "mContainingGroupID == 0");
    EXPECT_HV_ASSERT(lobby->addChild(nullptr), "child");
    // A lobby is archived with five sets, so set 6 names none and the lookup fails.
    EXPECT_HV_ASSERT(lobby->setProperty(6, 4006, integerValue(1)), "pset");
}

using LobbySignalsTest = LobbyFixture;

TEST_F(LobbySignalsTest, TournamentChangesReachTheContainerAndIgnoredTextIsDropped)
{
    Lobby* room = registered(1);
    Lobby* tournament = registered(2, 6);
    tournament->setContainer(room);
    std::vector<int> ownStatus;
    std::vector<int> roomStatus;
    std::vector<int> roomParticipants;
    // updateParticipants and changeTournamentStatus are overloaded, and qOverload picks the form
    // that carries a group id.
    QObject::connect(tournament, qOverload<int>(&Lobby::changeTournamentStatus),
                     [&](int groupID) { ownStatus.push_back(groupID); });
    QObject::connect(room, qOverload<int>(&Lobby::changeTournamentStatus),
                     [&](int groupID) { roomStatus.push_back(groupID); });
    QObject::connect(room, qOverload<int>(&Lobby::updateParticipants),
                     [&](int groupID) { roomParticipants.push_back(groupID); });
    // Together the two setters send one status change and one change of participants. The room
    // passes them on with the id of the tournament, 2, and not with its own, so a listener can
    // tell which child changed.
    tournament->setTournamentRound(2);
    tournament->setStandings({{40, 3, 1}, {41, 2, 0}});
    EXPECT_EQ(ownStatus, std::vector<int>{2});
    EXPECT_EQ(roomStatus, std::vector<int>{2});
    EXPECT_EQ(roomParticipants, std::vector<int>{2});
    EXPECT_EQ(tournament->getRankedPlayers(), (std::vector<int32_t>{40, 41}));
    // Positions count from 1 in the order the standings were given, so 41 is second. An account
    // that is not listed gets -1.
    EXPECT_EQ(tournament->getStandingsPosition(41), 2);
    EXPECT_EQ(tournament->getStandingsEntry(40), std::make_pair(3, 1));
    EXPECT_EQ(tournament->getStandingsPosition(9), -1);

    LobbyService::instance()->setIgnoreList({12});
    std::vector<std::pair<int, QString>> texts;
    QObject::connect(room, &Lobby::receiveText,
                     [&](int, int, const QString& text, int, int senderID) { texts.emplace_back(senderID, text); });
    // Sender 12 is on the ignore list and the text never leaves the room. The same text from 13
    // arrives with its markup unchanged.
    room->emitReceiveText(1, 0, "<b>hi</b>", 1, 12);
    room->emitReceiveText(1, 0, "<b>hi</b>", 1, 13);
    EXPECT_EQ(texts, (std::vector<std::pair<int, QString>>{{13, "<b>hi</b>"}}));
}

// A change of members tells the group's own lists and the lists of the group
// around it, except for the top group, whose members are everybody's.
TEST_F(LobbySignalsTest, ParticipantChangesReachTheContainerPastTheTopGroup)
{
    Lobby* container = registered(9);
    std::vector<int> containerGroups;
    QObject::connect(container, qOverload<int>(&Lobby::updateParticipants),
                     [&](int groupID) { containerGroups.push_back(groupID); });
    for (const int32_t groupID : {1, 2}) {
        SCOPED_TRACE(groupID);
        Lobby* group = registered(groupID);
        // Storing the id is enough for the signal to find the container through the service.
        // Neither group is filed as a child of group 9.
        group->setContainingGroupID(9);
        int updates = 0;
        std::vector<int> ownGroups;
        QObject::connect(group, qOverload<>(&Lobby::updateParticipants), [&] { ++updates; });
        QObject::connect(group, qOverload<int>(&Lobby::updateParticipants),
                         [&](int id) { ownGroups.push_back(id); });
        // Both forms of the signal are sent once by either group. Only group 2 also reaches group
        // 9, since group 1 is the top group.
        group->emitUpdateParticipants();
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(ownGroups, std::vector<int>{groupID});
    }
    EXPECT_EQ(containerGroups, std::vector<int>{2});
}

} // namespace

namespace {

using MatchTest = LobbyFixture;

// The title is built from the players in order of joining: empty without any, then "Ada", then
// "Ada vs 55", where an account without a name shows as its id. The observer 2 is left out.
TEST_F(MatchTest, TitleNamesThePlayersAndObserversNeedTheOptionList)
{
    account(1, "Ada");
    auto* match = registered<Match>(4);
    EXPECT_EQ(match->getTitle(), "");
    match->addMember(1, kPlayerRole);
    EXPECT_EQ(match->getTitle(), "Ada");
    match->addMember(55, kPlayerRole);
    match->addMember(2, kObserverRole);
    EXPECT_EQ(match->getTitle(), "Ada vs 55");

    EXPECT_FALSE(match->allowsObservers());
    // The number 3 alone is not the option list and does not count as option 3. Here it gives
    // false, while hasOption would assert.
    match->setFirstSetProperty(4005, integerValue(3));
    EXPECT_FALSE(match->allowsObservers());
    match->setFirstSetProperty(4005, integerListValue({1, 3}));
    EXPECT_TRUE(match->allowsObservers());
}

// A connection made by the signal's signature finds the list type by the
// name the signal declares.
TEST_F(MatchTest, TheSeatListTypeIsKnownByTheNameItsSignalDeclares)
{
    const QMetaObject& meta = Match::staticMetaObject;
    // indexOfSignal compares the signature as text, so the type must be written exactly as the
    // signal declares it. Otherwise the index is -1 and the method is not valid.
    const QMetaMethod signal = meta.method(meta.indexOfSignal("receiveSeatSelections(int,IntegerList)"));
    ASSERT_TRUE(signal.isValid());
    // The lookup by name succeeds only if the type was registered under that very name, which
    // connections made by text depend on.
    EXPECT_EQ(QMetaType::fromName(signal.parameterTypeName(1)), QMetaType::fromType<IntegerList>());
}

TEST_F(MatchTest, AStateChangeTellsTheContainerWhenThereIsOne)
{
    Lobby* room = registered(1);
    auto* match = registered<Match>(4);
    std::vector<int> states;
    std::vector<int> rows;
    QObject::connect(match, &Match::receiveSetMatchState, [&](int state) { states.push_back(state); });
    QObject::connect(room, &Lobby::updateMatchState, [&](int groupID) { rows.push_back(groupID); });
    // The match has no container yet, so only its own signal is sent. After it is filed, state 3
    // reaches the room too, which receives the match's id 4 and not the state.
    match->emitReceiveSetMatchState(2);
    match->setContainer(room);
    match->emitReceiveSetMatchState(3);
    EXPECT_EQ(states, (std::vector<int>{2, 3}));
    EXPECT_EQ(rows, std::vector<int>{4});
    EXPECT_EQ(LobbyService::instance()->getMatch(4), match);
    // Group 1 is registered but is no match, so getMatch answers null instead of a wrongly typed
    // pointer.
    EXPECT_EQ(LobbyService::instance()->getMatch(1), nullptr);
}

} // namespace
