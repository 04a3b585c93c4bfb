/*
 * Works out what to show for an account from its id, name and properties: display name, role,
 * place in user lists, sort values and pronouns. A role found from the groups and a gender taken
 * from the service are kept, so a later change of the group list or gender property does not alter
 * them. The list category is worked out at each call and so follows the buddy list.
 */
#include "common/account/account.h"

#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/networking/lobbyservice.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>

namespace {

// The text translated in the context of accounts.
std::string translated(const char* text)
{
    return QCoreApplication::translate("Account", text).toStdString();
}

} // namespace

void Account::setName(const std::string& name)
{
    if (!name.empty())
        mName = name;
}

std::string Account::getDisplayName() const
{
    return mName + getForeignServerSuffix(mAccountID);
}

const StringList* Account::getGroupNames() const
{
    ValueData* groupNames = nullptr;
    if (!mPropertySet.getPropertyPointer(kGroupNamesKey, groupNames) || !groupNames->isStringListValue())
        return nullptr;
    return &groupNames->getValueAsStringList();
}

bool Account::isInGroup(const std::string& groupName) const
{
    const StringList* groupNames = getGroupNames();
    return groupNames && std::find(groupNames->begin(), groupNames->end(), groupName) != groupNames->end();
}

int32_t Account::getRole() const
{
    if (mRole != kRoleNotComputed)
        return mRole;
    // Returning before the cache is written lets a group list that arrives later still decide the
    // role.
    if (!getGroupNames())
        return kMemberRole;
    const std::pair<const char*, int32_t> groupRoles[] = {
        {"Staff", kStaffRole},
        {"Halvern", kHalvernRole},
        {"Volunteer", kVolunteerRole},
        {"VIPTester", kVIPTesterRole},
    };
    mRole = kMemberRole;
    // The order of the table decides: an account in both Volunteer and Staff gets role 1. One in
    // none of the four keeps 9, which is cached too.
    for (const auto& [groupName, role] : groupRoles) {
        if (isInGroup(groupName)) {
            mRole = role;
            break;
        }
    }
    return mRole;
}

int32_t Account::getListCategory() const
{
    const int32_t role = getRole();
    if (role == kStaffRole || role == kHalvernRole)
        return kStaffCategory;
    if (role == kVolunteerRole)
        return kVolunteerCategory;
    // Staff and volunteers have returned by now, so a buddy who is a volunteer is listed under 3,
    // not 5.
    const std::vector<int32_t> buddies = LobbyService::instance()->getBuddyList();
    return std::find(buddies.begin(), buddies.end(), mAccountID) != buddies.end() ? kBuddyCategory : kOtherCategory;
}

bool Account::getSortValue(int32_t key, ValueData& value) const
{
    switch (key) {
    case kListCategoryKey:
        value.setInteger(getListCategory());
        return true;
    case kLowerCaseNameKey:
        // Uses the bare name, so the region suffix of getDisplayName takes no part in sorting.
        value.setString(toLowerCase(mName));
        return true;
    default:
        return mPropertySet.getProperty(key, value);
    }
}

bool Account::setProperty(int32_t key, const ValueData& value)
{
    mPropertySet.removeProperty(key);
    return mPropertySet.setProperty(key, value);
}

bool Account::copyProperties(const PropertySet* propertySet)
{
    hv_assert(propertySet);
    mPropertySet.copyProperties(*propertySet);
    return true;
}

bool Account::mergeProperties(const PropertySet* propertySet)
{
    hv_assert(propertySet);
    mPropertySet.mergeFrom(*propertySet);
    return true;
}

bool Account::removeMatchingProperties(PropertySet& propertySet) const
{
    return propertySet.removeMatching(mPropertySet);
}

int32_t Account::getGender()
{
    if (mGender != kUnsetGender)
        return mGender;
    ValueData serviceGender;
    // Reached only after setGender(0), as a new account starts at 3. A missing or non-integer
    // property leaves 0, so the next call looks again and the pronouns fall to "their" and "them".
    if (getSortValue(kServiceGenderKey, serviceGender) && serviceGender.isIntegerValue()) {
        // The service's numbers differ from the account's: 1 becomes 2, 2 becomes 3, and 0 or any
        // other number becomes 1.
        switch (serviceGender.getValueAsInteger()) {
        case 1:
            mGender = kFemaleGender;
            break;
        case 2:
            mGender = kNeutralGender;
            break;
        default:
            mGender = kMaleGender;
            break;
        }
    }
    return mGender;
}

std::string Account::getPossessivePronoun()
{
    switch (getGender()) {
    case kMaleGender:
        // The macro only marks the text for the translation tools; translated looks it up at run
        // time.
        return translated(QT_TRANSLATE_NOOP("Account", "his"));
    case kFemaleGender:
        return translated(QT_TRANSLATE_NOOP("Account", "her"));
    default:
        return translated(QT_TRANSLATE_NOOP("Account", "their"));
    }
}

std::string Account::getObjectPronoun()
{
    switch (getGender()) {
    case kMaleGender:
        return translated(QT_TRANSLATE_NOOP("Account", "him"));
    case kFemaleGender:
        return translated(QT_TRANSLATE_NOOP("Account", "her"));
    default:
        return translated(QT_TRANSLATE_NOOP("Account", "them"));
    }
}

std::string Account::getGuildName() const
{
    const int32_t serverNumber = getServerNumber(getGuildID());
    if (!isForeignServerNumber(serverNumber))
        return {};
    return " (" + getServerRegionCode(serverNumber) + ")";
}
