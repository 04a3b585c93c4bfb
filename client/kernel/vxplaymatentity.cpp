/*
 * Answers questions about a unit on the board from values of its own laid over those of its card.
 * Writes signal a change and, for leadership, have the fleet update its bonus; in integer reads,
 * attack and durability are computed, not looked up. Icon priority, extra text, loss fractions and
 * status images are worked out from such reads on request. The unit knows its fleet by id and
 * looks it up through the data source at each use, so a missing source or fleet is passed over.
 */
#include "client/kernel/vxplaymatentity.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/ui/vxgamescreen.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <algorithm>
#include <string>

namespace {

// Property keys for each weapon's strength and rate, then the keywords that switch a weapon off;
// getAttackValue ties them together.
constexpr int kBeamKey = 20659;
constexpr int kCannonKey = 20660;
constexpr int kMissileKey = 20658;
constexpr int kTorpedoKey = 20657;
constexpr int kMissileRateKey = 20661;
constexpr int kTorpedoRateKey = 20662;
constexpr int kBeamRateKey = 20663;
constexpr int kCannonRateKey = 20664;
constexpr int kDisabledBeamKeyword = 20089;
constexpr int kDisabledTorpedoKeyword = 20090;
constexpr int kDisabledMissileKeyword = 20091;
constexpr int kDisabledCannonKeyword = 20092;

} // namespace

VXPlaymatEntity::VXPlaymatEntity(QObject* parent, const char* name) : VXPlaymatBase(parent, name) {}

// Has the fleet drop this unit, so it does not keep the id of one that is gone.
VXPlaymatEntity::~VXPlaymatEntity()
{
    if (VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(mFleetID) : nullptr)
        fleet->removeEntity(mElementID);
    mFleetID = -1;
}

// The unit's own value wins; the card answers only for keys the unit does not hold. Without a card
// those keys are simply absent.
bool VXPlaymatEntity::getProperty(int32_t key, ValueData& value) const
{
    if (HasProperties::getProperty(key, value))
        return true;
    return mCard && mCard->getProperty(key, value);
}

void VXPlaymatEntity::attachToCanvas(VXGameDataSource* dataSource)
{
    VXPlaymatBase::attachToCanvas(dataSource);
    if (dataSource)
        connect(dataSource, &VXGameDataSource::influenceUpdated, this, &VXPlaymatEntity::handleInfluenceUpdated);
}

void VXPlaymatEntity::handleInfluenceUpdated(int elementID, int value)
{
    // The source reports every element's influence; only this unit's is passed on.
    if (elementID == mElementID)
        emit influenceUpdated(elementID, value);
}

// Only leaves the old fleet and stores the new id; entering the unit in the new fleet is not done
// here. The old fleet is looked up before its id is overwritten.
void VXPlaymatEntity::setFleetID(int fleetID)
{
    if (fleetID == mFleetID)
        return;
    if (VXPlaymatFleet* previous = mDataSource ? mDataSource->getFleet(mFleetID) : nullptr)
        previous->removeEntity(mElementID);
    mFleetID = fleetID;
}

QPoint VXPlaymatEntity::getPosition() const
{
    VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(mFleetID) : nullptr;
    return fleet ? fleet->getPosition() : QPoint(0, 0);
}

// Attack and durability are worked out at each call, so a value stored under those keys is not
// what this returns. Hull 5 and shields 3 give a durability of 8.
int VXPlaymatEntity::getIntProperty(int key) const
{
    if (key == kAttackValueKey)
        return getAttackValue();
    if (key == kDurabilityKey)
        return getIntProperty(kHullCurrentKey) + getIntProperty(kShieldsCurrentKey);
    // A value of the unit's own hides the card's, also when it is no number.
    ValueData* own = nullptr;
    if (getPropertyPointer(key, own) && own)
        return own->isIntegerValue() ? own->getValueAsInteger() : 0;
    return VXPlaymatBase::getIntProperty(key);
}

bool VXPlaymatEntity::setIntProperty(int key, int value)
{
    ValueData stored;
    stored.setInteger(value);
    return setProperty(key, stored);
}

// Stores a value of the unit's own and tells the listeners. Writing an equal value counts as
// success but signals nothing, which spares needless updates.
bool VXPlaymatEntity::setProperty(int key, const ValueData& value)
{
    ValueData* present = nullptr;
    if (getPropertyPointer(key, present) && present && present->compare(value, kEqualComparison))
        return true;
    if (!HasProperties::setProperty(key, value))
        return false;
    // Sent after the value is stored, so a listener that reads back gets the new one.
    emit entityUpdated(mElementID);
    if (key == kLeadershipKey)
        refreshFleetLeadership();
    if (key == kInfluenceKey)
        emit influenceUpdated(mElementID, getIntProperty(kInfluenceKey));
    return true;
}

// Takes away the unit's own value, after which reads fall back to the card's. Returns false
// without a signal if nothing was removed.
bool VXPlaymatEntity::removeProperty(int32_t key)
{
    if (!HasProperties::removeProperty(key))
        return false;
    emit entityUpdated(mElementID);
    if (key == kLeadershipKey)
        refreshFleetLeadership();
    return true;
}

// The bonus belongs to the fleet as a whole, so a change in one member has the fleet update it.
void VXPlaymatEntity::refreshFleetLeadership() const
{
    if (VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(mFleetID) : nullptr)
        fleet->updateLeadershipBonus();
}

bool VXPlaymatEntity::isOfCardType(int type) const
{
    return mCard && mCard->isCardType(type);
}

bool VXPlaymatEntity::isPersona() const
{
    return isOfCardType(VXCard::kPersonaType);
}

// Counts repeats, as a keyword can be held several times and some callers use the number. A
// missing or differently typed list counts as 0.
int VXPlaymatEntity::keywordCount(int keyword) const
{
    ValueData keywords;
    if (!getProperty(kKeywordsKey, keywords) || !keywords.isIntegerListValue())
        return 0;
    const IntegerList& list = keywords.getValueAsIntegerList();
    return static_cast<int>(std::count(list.begin(), list.end(), keyword));
}

IntegerList VXPlaymatEntity::children() const
{
    ValueData list;
    if (!getProperty(kChildrenKey, list) || !list.isIntegerListValue())
        return IntegerList();
    return list.getValueAsIntegerList();
}

// Adds strength times factor times rate for each working weapon, then the leadership bonus once
// per shot counted in rate. Beam 3 and cannon 2, both at rate 1, give 3 * 2 + 2 * 3 = 12 and a
// rate of 2 + 3 = 5; a bonus of 2 makes 12 + 5 * 2 = 22.
int VXPlaymatEntity::getAttackValue() const
{
    struct Weapon {
        int key;
        int rateKey;
        int factor;
        int disabledKeyword;
    };
    static constexpr Weapon kWeapons[] = {{kBeamKey, kBeamRateKey, 2, kDisabledBeamKeyword},
                                          {kCannonKey, kCannonRateKey, 3, kDisabledCannonKeyword},
                                          {kMissileKey, kMissileRateKey, 2, kDisabledMissileKeyword},
                                          {kTorpedoKey, kTorpedoRateKey, 2, kDisabledTorpedoKeyword}};
    int attack = 0;
    int rate = 0;
    for (const Weapon& weapon : kWeapons) {
        // A disabled weapon adds neither strength nor rate, so leadership does not lift it either.
        if (keywordCount(weapon.disabledKeyword) > 0)
            continue;
        const int strength = getIntProperty(weapon.key);
        const int bonus = getIntProperty(weapon.rateKey);
        attack += strength * weapon.factor * bonus;
        // A weapon without strength must not earn the leadership bonus through its rate alone.
        if (strength > 0 && weapon.factor * bonus > 0)
            rate += weapon.factor * bonus;
    }
    return attack + rate * getIntProperty(kLeadershipBonusKey);
}

// Ranks units by a base per kind: 1000 for personas, 2000 for stationary units, 3000 for the rest.
// Cost, influence and other values order them within a kind. A mobile unit with tech cost 4,
// influence 1 and further values totalling 20 gets 40 + 1 + 3000 + 20 = 3061.
int VXPlaymatEntity::getIconPriority() const
{
    int techCost = 0;
    if (mCard) {
        ActionList plays;
        mCard->getPlayActions(plays, 1);
        int life = 0, mind = 0, cyber = 0, entropy = 0, order = 0;
        // The costs are asked for the first play action, or for none if the card offers none.
        mCard->getTechCosts(life, mind, cyber, entropy, order, plays.empty() ? nullptr : plays.front(), nullptr);
        techCost = life + mind + cyber + entropy + order;
    }
    int priority = 10 * techCost + getIntProperty(kInfluenceKey);
    if (isPersona())
        return priority + getIntProperty(kLeadershipKey) + 1000;
    // A unit that cannot jump ranks as stationary even without the keyword.
    const bool stationary = keywordCount(kStationaryKeyword) > 0 || getIntProperty(kJumpFactorKey) == 0;
    priority += stationary ? 2000 : 3000;
    for (int key : {kHullMaxKey, kShieldsMaxKey, kJumpFactorKey, kBeamKey, kMissileKey, kTorpedoKey, kCannonKey})
        priority += getIntProperty(key);
    return priority;
}

QString VXPlaymatEntity::getIconName() const
{
    if (!mCard)
        return QString();
    std::string image;
    mCard->getModifierText(image);
    const QString name = QString::fromStdString(image).toLower();
    // Compared after lowering the case, so any spelling of the name in capitals matches too.
    return name == QLatin1String("android citizen") ? QStringLiteral("android") : name;
}

// Ships show attack, durability and jump factor, such as "22 / 8 / 1"; personas show their
// leadership if above 0. Other units get an empty text.
QString VXPlaymatEntity::getExtraText() const
{
    if (isOfCardType(VXCard::kShipType))
        return QStringLiteral("%1 / %2 / %3")
            .arg(getAttackValue())
            .arg(getIntProperty(kDurabilityKey))
            .arg(getIntProperty(kJumpFactorKey));
    const int leadership = getIntProperty(kLeadershipKey);
    if (isPersona() && leadership > 0)
        return tr("Leadership: %1").arg(leadership);
    return QString();
}

// The share already lost: 3 left of 4 gives 0.25. Units that are not ships, and ships with no
// maximum, give 1, which also avoids a division by zero.
float VXPlaymatEntity::lossFraction(int currentKey, int maxKey) const
{
    if (!isOfCardType(VXCard::kShipType))
        return 1.0f;
    const int maximum = getIntProperty(maxKey);
    if (maximum <= 0)
        return 1.0f;
    // Converted before dividing, as whole numbers would turn 3 / 4 into 0.
    return 1.0f - static_cast<float>(getIntProperty(currentKey)) / static_cast<float>(maximum);
}

float VXPlaymatEntity::getShieldLossFraction() const
{
    return lossFraction(kShieldsCurrentKey, kShieldsMaxKey);
}

float VXPlaymatEntity::getHullLossFraction() const
{
    return lossFraction(kHullCurrentKey, kHullMaxKey);
}

QStringList VXPlaymatEntity::getStatusImageNames() const
{
    QStringList names;
    Game* game = mCard ? mCard->getGame() : nullptr;
    for (int childID : children()) {
        // A child may be something other than a card, or unknown to the game; such ids are
        // skipped.
        auto* card = game ? dynamic_cast<Card*>(game->getPlayElement(childID)) : nullptr;
        if (!card)
            continue;
        std::string image;
        card->getModifierText(image);
        names.append(QString::fromStdString(image).toLower());
    }
    if (keywordCount(kPoweringUpKeyword) > 0)
        names.append(QStringLiteral("powering_up"));
    if (keywordCount(kAlertKeyword) > 0)
        names.append(QStringLiteral("alert_crew"));
    // One picture per count of the keyword, so a unit disrupted twice shows it twice.
    for (int i = keywordCount(kDisruptedKeyword); i > 0; --i)
        names.append(QStringLiteral("100000080"));
    return names;
}

// Appends the unit itself first, then fixed ids standing for its conditions, then its children,
// and last hands the list to the screen for the cards targeting it. What the caller has in ids
// stays in front.
void VXPlaymatEntity::collectRelatedElementIDs(IntegerList& ids) const
{
    ids.push_back(mElementID);
    if (keywordCount(kAlertKeyword) > 0)
        ids.push_back(kAlertRelatedID);
    if (keywordCount(kPoweringUpKeyword) > 0)
        ids.push_back(kPoweringUpRelatedID);
    for (int i = keywordCount(kDisruptedKeyword); i > 0; --i)
        ids.push_back(kDisruptedRelatedID);
    const IntegerList attached = children();
    ids.insert(ids.end(), attached.begin(), attached.end());
    if (VXGameScreen* screen = mDataSource ? mDataSource->getGameScreen() : nullptr)
        screen->getCardsTargeting(mElementID, ids);
}

#include "moc_vxplaymatentity.cpp"
