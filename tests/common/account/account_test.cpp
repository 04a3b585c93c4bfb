/*
 * Checks how an Account answers for its name, id, role, list category, gender and properties,
 * mostly with tables of inputs and expected answers. Some answers depend on state outside the
 * account: the display name on the client's current server region, the list category on the buddy
 * list in the LobbyService singleton. The tests set that shared state before they query the
 * account and put it back or empty it afterwards. The helpers at the top build property values and
 * turn a set into a sorted map, so that whole sets can be compared at once.
 */
#include "serverregionscope.h"

#include "common/account/account.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/networking/lobbyservice.h"
#include "testsupport/values.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

ValueData textValue(const std::string& text)
{
    ValueData value;
    value.setString(text);
    return value;
}

ValueData textListValue(const std::vector<std::string>& texts)
{
    ValueData value;
    // Makes the value a string list first, as the next line assigns through what
    // getValueAsStringList() returns.
    value.ensureStringList();
    value.getValueAsStringList() = texts;
    return value;
}

// The integers of a set, by key.
std::map<int32_t, int32_t> integersOf(const PropertySet& set)
{
    std::vector<int32_t> keys;
    set.getKeys(keys);
    // The sorted map makes comparisons independent of the order in which getKeys() lists the keys.
    std::map<int32_t, int32_t> integers;
    for (const int32_t key : keys) {
        ValueData value;
        set.getProperty(key, value);
        integers[key] = value.getValueAsInteger();
    }
    return integers;
}

// Adds to what the set already holds: equal keys are overwritten, others stay.
void fill(PropertySet& set, const std::map<int32_t, int32_t>& integers)
{
    for (const auto& [key, number] : integers)
        set.setProperty(key, integerValue(number));
}

// The framework builds a new fixture for each test, so mAccount starts out untouched, while the
// buddy list would outlive the test without the reset in TearDown().
class AccountTest : public testing::Test
{
protected:
    void TearDown() override { LobbyService::instance()->setBuddyList({}); }

    Account mAccount;
};

} // namespace

TEST_F(AccountTest, NewAccountIsAnOnlineNeutralUserWithoutName)
{
    EXPECT_EQ(mAccount.getID(), 0);
    EXPECT_EQ(mAccount.getName(), "");
    EXPECT_EQ(mAccount.getStatus(), 2);
    EXPECT_EQ(mAccount.getGender(), 3);
    // The defaults above are not stored as properties, so a new account's set is empty.
    EXPECT_EQ(mAccount.getPropertySet().getNumProperties(), 0);
    EXPECT_EQ(mAccount.getGuildName(), "");
}

TEST_F(AccountTest, EmptyNameKeepsTheOldName)
{
    mAccount.setName("Orla");
    mAccount.setName("");
    EXPECT_EQ(mAccount.getName(), "Orla");
    mAccount.setName("Bram");
    EXPECT_EQ(mAccount.getName(), "Bram");
}

TEST_F(AccountTest, DisplayNameMarksAccountsOfTheOtherRegionalServer)
{
    struct Row {
        int32_t region;
        ServerQualifiedID id;
        const char* expected;
    };
    // Only servers 1 and 2 have a suffix, and only when the client is on the other one:
    // qualifiedID(2, 5) gives "Orla-DE" in region 1 but plain "Orla" in region 2. Ids with server
    // number 0, 3 or 7 stay unmarked in region 1.
    const Row rows[] = {
        {1, qualifiedID(1, 5), "Orla"},     {1, qualifiedID(2, 5), "Orla-DE"}, {1, 5, "Orla"},
        {1, qualifiedID(3, 5), "Orla"},     {1, qualifiedID(7, 5), "Orla"},    {2, qualifiedID(1, 5), "Orla-US"},
        {2, qualifiedID(2, 5), "Orla"},
    };
    mAccount.setName("Orla");
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "region " << row.region << " id " << row.id);
        // Has to be alive while getDisplayName() runs, since the suffix depends on the current
        // region; it restores the old region at the end of each pass.
        ServerRegionScope region(row.region);
        mAccount.setID(row.id);
        EXPECT_EQ(mAccount.getDisplayName(), row.expected);
    }
}

TEST_F(AccountTest, RoleAndListCategoryFollowTheGroupsInFixedOrder)
{
    struct Row {
        std::vector<std::string> groups;
        bool buddy;
        int32_t role;
        int32_t category;
    };
    // Roles 1 and 2 give category 1 and role 3 gives category 3, even for a buddy. Roles 4 and 9
    // leave the choice to the buddy list: 5 for a buddy, 9 otherwise.
    const Row rows[] = {
        {{"Volunteer", "Staff"}, false, 1, 1}, // the order of the test decides, not the list's
        {{"Halvern", "VIPTester"}, false, 2, 1},
        {{"VIPTester", "Volunteer"}, true, 3, 3},
        {{"VIPTester"}, true, 4, 5},
        {{"VIPTester"}, false, 4, 9},
        {{"staff", "Staff "}, false, 9, 9}, // names match exactly
        {{}, true, 9, 5},
    };
    const ServerQualifiedID id = qualifiedID(2, 77);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.groups));
        // A row without a buddy still lists the bare 77, which must not match the qualified id:
        // buddies are compared by the full id, server number included.
        LobbyService::instance()->setBuddyList(row.buddy ? std::vector<int32_t>{4, id} : std::vector<int32_t>{4, 77});
        // Each row needs its own account because the role is cached; a shared one would keep role
        // 1 from the first row.
        Account account;
        account.setID(id);
        account.setProperty(Account::kGroupNamesKey, textListValue(row.groups));
        EXPECT_EQ(account.getRole(), row.role);
        EXPECT_EQ(account.getListCategory(), row.category);
        ValueData category;
        // The category is also available as a sort value, though no property was set under that
        // key.
        ASSERT_TRUE(account.getSortValue(Account::kListCategoryKey, category));
        EXPECT_EQ(category.getValueAsInteger(), row.category);
    }
}

TEST_F(AccountTest, RoleIsCachedOnlyOnceTheGroupListIsThere)
{
    EXPECT_EQ(mAccount.getRole(), 9);
    // A plain string under the group key does not count as a group list, so the role stays 9 and
    // is not cached yet.
    mAccount.setProperty(Account::kGroupNamesKey, textValue("Staff"));
    EXPECT_EQ(mAccount.getRole(), 9);
    EXPECT_FALSE(mAccount.isInGroup("Staff"));

    mAccount.setProperty(Account::kGroupNamesKey, textListValue({"Staff"}));
    EXPECT_TRUE(mAccount.isInGroup("Staff"));
    EXPECT_EQ(mAccount.getRole(), 1);

    // The cached role 1 outlives the change of groups, while isInGroup() reads the current list.
    mAccount.setProperty(Account::kGroupNamesKey, textListValue({"Volunteer"}));
    EXPECT_EQ(mAccount.getRole(), 1);
    EXPECT_TRUE(mAccount.isInGroup("Volunteer"));
}

// Role 9 is cached too once it was worked out from a real list, unlike the 9 returned while there
// is no list. Adding "Staff" later therefore changes nothing.
TEST_F(AccountTest, NoneOfTheRoleGroupsIsCachedAsWell)
{
    mAccount.setProperty(Account::kGroupNamesKey, textListValue({"Guild"}));
    EXPECT_EQ(mAccount.getRole(), 9);
    mAccount.setProperty(Account::kGroupNamesKey, textListValue({"Staff"}));
    EXPECT_EQ(mAccount.getRole(), 9);
}

TEST_F(AccountTest, SortValuesAnswerTheComputedKeysAndThePropertiesOtherwise)
{
    mAccount.setName("Orla McKee");
    mAccount.setProperty(4030, integerValue(12));

    ValueData value;
    ASSERT_TRUE(mAccount.getSortValue(Account::kLowerCaseNameKey, value));
    EXPECT_EQ(value.getValueAsString(), "orla mckee");
    ASSERT_TRUE(mAccount.getSortValue(4030, value));
    EXPECT_EQ(value.getValueAsInteger(), 12);

    // On a key that is neither computed nor set, getSortValue() returns false and leaves the
    // caller's value as it was.
    ValueData untouched = textValue("untouched");
    EXPECT_FALSE(mAccount.getSortValue(4036, untouched));
    EXPECT_EQ(untouched.getValueAsString(), "untouched");

}

TEST_F(AccountTest, GenderComesFromTheServicePropertyOnlyWhenUnset)
{
    struct Row {
        const ValueData* property;
        int32_t gender;
        const char* possessive;
        const char* object;
    };
    const ValueData zero = integerValue(0);
    const ValueData one = integerValue(1);
    const ValueData two = integerValue(2);
    const ValueData seven = integerValue(7);
    const ValueData text = textValue("1");
    // An integer property is shifted by one, so 0, 1 and 2 become genders 1, 2 and 3; the
    // out-of-range 7 falls back to 1. A string, even "1", counts like a missing property and
    // leaves the gender at 0, which shares its pronouns with 3.
    const Row rows[] = {
        {&zero, 1, "his", "him"},    {&one, 2, "her", "her"},     {&two, 3, "their", "them"},
        {&seven, 1, "his", "him"},   {&text, 0, "their", "them"}, {nullptr, 0, "their", "them"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.gender);
        Account account;
        if (row.property)
            account.setProperty(Account::kServiceGenderKey, *row.property);
        // A new account has gender 3, so it must be set to 0 before the service property is
        // consulted.
        account.setGender(0);
        EXPECT_EQ(account.getGender(), row.gender);
        EXPECT_EQ(account.getPossessivePronoun(), row.possessive);
        EXPECT_EQ(account.getObjectPronoun(), row.object);
    }

    // Here the gender is still the initial 3, which wins over the property; so does the 1 set
    // explicitly below.
    mAccount.setProperty(Account::kServiceGenderKey, one);
    EXPECT_EQ(mAccount.getGender(), 3);
    mAccount.setGender(1);
    EXPECT_EQ(mAccount.getPossessivePronoun(), "his");
}

TEST_F(AccountTest, SetPropertyReplacesTheValueWithACopy)
{
    ValueData value = integerValue(3);
    EXPECT_TRUE(mAccount.setProperty(7, value));
    // The second value replaces the first even though its type differs, and the set still counts
    // one entry.
    EXPECT_TRUE(mAccount.setProperty(7, textValue("three")));
    value.setInteger(4);

    ValueData stored;
    ASSERT_TRUE(mAccount.getSortValue(7, stored));
    EXPECT_EQ(stored.getValueAsString(), "three");
    EXPECT_EQ(mAccount.getPropertySet().getNumProperties(), 1);
}

TEST_F(AccountTest, CopyAndMergeSetEveryEntryAndKeepTheOthers)
{
    PropertySet given;
    fill(given, {{1, 10}, {2, 20}});
    // Both methods must give the same result: key 1 is added, key 2 changes from 5 to 20, key 3
    // keeps its 7, and the given set is unchanged.
    for (const bool merge : {false, true}) {
        SCOPED_TRACE(merge);
        Account account;
        fill(account.getPropertySet(), {{2, 5}, {3, 7}});
        EXPECT_TRUE(merge ? account.mergeProperties(&given) : account.copyProperties(&given));
        EXPECT_EQ(integersOf(account.getPropertySet()), (std::map<int32_t, int32_t>{{1, 10}, {2, 20}, {3, 7}}));
        EXPECT_EQ(integersOf(given), (std::map<int32_t, int32_t>{{1, 10}, {2, 20}}));
    }
    EXPECT_HV_ASSERT(mAccount.copyProperties(nullptr), "propertySet");
    EXPECT_HV_ASSERT(mAccount.mergeProperties(nullptr), "propertySet");
}

TEST_F(AccountTest, RemoveMatchingPropertiesThinsTheGivenSet)
{
    fill(mAccount.getPropertySet(), {{1, 10}, {2, 20}});
    struct Row {
        std::map<int32_t, int32_t> given;
        std::map<int32_t, int32_t> left;
        // The expected return value: true if an entry of the account is missing from the given set
        // or has another value there.
        bool differs;
    };
    // Entries equal to the account's are removed from the given set. In the second row both match
    // and only the extra key 5 is left, which does not count as a difference; in the third the
    // missing key 2 does.
    const Row rows[] = {
        {{{1, 10}, {2, 21}, {4, 1}}, {{2, 21}, {4, 1}}, true},
        {{{1, 10}, {2, 20}, {5, 1}}, {{5, 1}}, false},
        {{{1, 10}}, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.given));
        PropertySet given;
        fill(given, row.given);
        EXPECT_EQ(mAccount.removeMatchingProperties(given), row.differs);
        EXPECT_EQ(integersOf(given), row.left);
    }
    // The comparison must leave the account's own entries alone.
    EXPECT_EQ(integersOf(mAccount.getPropertySet()), (std::map<int32_t, int32_t>{{1, 10}, {2, 20}}));
}
