#pragma once

#include "common/account/serverqualifiedid.h"
#include "common/all/propertyset.h"
#include "common/sort/sortable.h"

#include <cstdint>
#include <string>

class ValueData;

// What the client knows about one user of the service: the id, the name, the
// properties the service told about the user, the online status and a few
// values derived from them for display. A text-list member with its getter
// and setter, which nothing would read, is left out.
class Account : public Sortable
{
public:
    // Property keys an account reads or answers itself.
    static constexpr int32_t kGroupNamesKey = 4037;   // text list
    static constexpr int32_t kServiceGenderKey = 4107; // integer 0, 1, 2
    static constexpr int32_t kListCategoryKey = 4094;  // computed
    static constexpr int32_t kLowerCaseNameKey = 4095; // computed

    // Roles, from the account's groups.
    static constexpr int32_t kStaffRole = 1;
    static constexpr int32_t kHalvernRole = 2;
    static constexpr int32_t kVolunteerRole = 3;
    static constexpr int32_t kVIPTesterRole = 4;
    static constexpr int32_t kMemberRole = 9;

    // List categories, the order of user lists.
    static constexpr int32_t kStaffCategory = 1;
    static constexpr int32_t kVolunteerCategory = 3;
    static constexpr int32_t kBuddyCategory = 5;
    static constexpr int32_t kOtherCategory = 9;

    Account() = default;
    Account(const Account&) = delete;
    Account& operator=(const Account&) = delete;
    ~Account() override = default;

    ServerQualifiedID getID() const { return mAccountID; }
    void setID(ServerQualifiedID accountID) { mAccountID = accountID; }

    const std::string& getName() const { return mName; }
    // An empty name leaves the name unchanged.
    void setName(const std::string& name);
    // The name, followed by "-" and the region code for an account of the
    // other regional server.
    std::string getDisplayName() const;

    // Property 4037 is a text list holding exactly this name.
    bool isInGroup(const std::string& groupName) const;
    // The first of the groups Staff, Halvern, Volunteer and VIPTester that the
    // account is in decides; computed once and cached while the group list is
    // present.
    int32_t getRole() const;
    // Staff first, then volunteers, then the user's buddies, then everyone.
    int32_t getListCategory() const;

    // Keys 4094 and 4095 are answered by the account; every other key is
    // looked up in its properties. False when there is no such value.
    bool getSortValue(int32_t key, ValueData& value) const override;

    // Replaces the key's value by a copy of the value.
    bool setProperty(int32_t key, const ValueData& value);
    PropertySet& getPropertySet() { return mPropertySet; }
    const PropertySet& getPropertySet() const { return mPropertySet; }
    // Sets every property of the given set that has a value.
    bool copyProperties(const PropertySet* propertySet);
    // Sets every property of the given set.
    bool mergeProperties(const PropertySet* propertySet);
    // Removes from the given set every entry whose value equals the account's,
    // and answers whether the account holds a property that the given set
    // lacks or holds with another value.
    bool removeMatchingProperties(PropertySet& propertySet) const;

    // 1, 2 and 3 select the pronouns "his"/"him", "her"/"her" and
    // "their"/"them"; 0 is taken from the service's gender property.
    int32_t getGender();
    void setGender(int32_t gender) { mGender = gender; }
    std::string getPossessivePronoun();
    std::string getObjectPronoun();

    // The online status (OnlineStatus numbers).
    int32_t getStatus() const { return mStatus; }
    void setStatus(int32_t status) { mStatus = status; }

    // Guilds are not kept in this client.
    int32_t getGuildID() const { return 0; }
    int32_t getGuildRank() const { return 0; }
    bool isGuildOfficer() const { return false; }
    // " (US)" or " (DE)" for a guild of the other regional server.
    std::string getGuildName() const;

private:
    static constexpr int32_t kUnsetGender = 0;
    static constexpr int32_t kMaleGender = 1;
    static constexpr int32_t kFemaleGender = 2;
    static constexpr int32_t kNeutralGender = 3;
    static constexpr int32_t kOnlineStatus = 2;
    static constexpr int32_t kRoleNotComputed = 0;

    // The group list, or null when property 4037 is missing or no text list.
    const StringList* getGroupNames() const;

    ServerQualifiedID mAccountID = 0;
    std::string mName;
    PropertySet mPropertySet;
    int32_t mGender = kNeutralGender;
    int32_t mStatus = kOnlineStatus;
    mutable int32_t mRole = kRoleNotComputed;
};
