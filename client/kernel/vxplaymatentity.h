#pragma once

#include "client/kernel/vxplaymatbase.h"

#include <QColor>
#include <QStringList>

// A unit of the match on the board: a ship or a persona that travels in a
// fleet. It draws nothing of its own (its fleet's marks, the fleet panel and
// the battle view show it); it keeps which fleet it belongs to, answers the
// unit's values from its own properties or else from its card, and works out
// what the board shows of it: attack value, durability, icon, extra text and
// status images.
class VXPlaymatEntity : public VXPlaymatBase
{
    Q_OBJECT

public:
    static constexpr int kLeadershipBonusKey = 24037;
    static constexpr int kAttackValueKey = 24051;
    static constexpr int kDurabilityKey = 24052;
    static constexpr int kLeadershipKey = 20642;
    static constexpr int kHullCurrentKey = 20649;
    static constexpr int kHullMaxKey = 20650;
    static constexpr int kShieldsCurrentKey = 20653;
    static constexpr int kShieldsMaxKey = 20654;
    static constexpr int kJumpFactorKey = 20656;
    static constexpr int kChildrenKey = 672;
    static constexpr int kStationaryKeyword = 20075;
    static constexpr int kDisruptedKeyword = 20093;
    static constexpr int kAlertKeyword = 20131;
    static constexpr int kPoweringUpKeyword = 20144;
    // The status entries a unit lists among its related ids.
    static constexpr int kAlertRelatedID = 100001136;
    static constexpr int kPoweringUpRelatedID = 100001137;
    static constexpr int kDisruptedRelatedID = 100001226;

    VXPlaymatEntity(QObject* parent, const char* name);
    ~VXPlaymatEntity() override;

    // The own property when set, else the card's.
    bool getProperty(int32_t key, ValueData& value) const override;

    void collectRelatedElementIDs(IntegerList& ids) const override;
    void attachToCanvas(VXGameDataSource* dataSource) override;
    void layoutSprites() override {}
    QPoint getPosition() const override;
    int getIntProperty(int key) const override;
    bool setIntProperty(int key, int value) override;
    bool setProperty(int key, const ValueData& value) override;
    bool removeProperty(int32_t key) override;

    // Joining another fleet takes the unit out of the one it was in.
    void setFleetID(int fleetID);
    int getFleetID() const { return mFleetID; }
    bool isPersona() const;
    int getAttackValue() const;
    int getIconPriority() const;
    QString getIconName() const;
    QString getExtraText() const;
    QColor getExtraTextColor() const { return QColor(Qt::white); }
    float getShieldLossFraction() const;
    float getHullLossFraction() const;
    QStringList getStatusImageNames() const;

public slots:
    void handleInfluenceUpdated(int elementID, int value);

signals:
    void influenceUpdated(int elementID, int value);
    void entityUpdated(int elementID);

private:
    bool isOfCardType(int type) const;
    int keywordCount(int keyword) const;
    IntegerList children() const;
    // 1 - current / max of a ship's value, 1 for any other unit.
    float lossFraction(int currentKey, int maxKey) const;
    // The fleet's best leader changed.
    void refreshFleetLeadership() const;

    int mFleetID = -1;
};
