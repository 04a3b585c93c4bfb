#include "fleetboard.h"

#include "client/kernel/vxplaymatedge.h"
#include "common/property/actiondb.h"
#include "rules/property/vxaction.h"

namespace {

class FleetMarksTest : public FleetBoardTest
{
protected:
    void SetUp() override
    {
        FleetBoardTest::SetUp();
        // At (1900, 1900), in the view.
        system(5, -100, -100);
        mSource->performLayout();
    }

    QRgb markAt(const VXPlaymatFleet* fleet, const QImage& image, const QPoint& offset) const
    {
        return pixelAt(image, at(fleet->getMarker()) + offset).rgb();
    }
};

} // namespace

TEST_F(FleetMarksTest, UnitMarksStandBesideTheIconByPlayerShipsFirstPersonasDarker)
{
    struct Case {
        int ownerID;
        QColor colour;
        QSize marker;
        QPoint firstShip;
        QPoint persona;
    };
    // Four ships and a persona: two rows at the scale 0.9 (boxes of 3, steps
    // of 5). Player 3 is the neutral seat, whose marks stand above the icon;
    // it has no panel and wears white.
    const Case cases[] = {{1, Qt::green, {10, 25}, {5, 1}, {0, 1}},
                          {2, Qt::red, {10, 25}, {1, 1}, {6, 1}},
                          {3, Qt::white, {25, 10}, {0, 5}, {0, 0}}};
    for (const Case& entry : cases)
        fleet(40 + entry.ownerID, entry.ownerID, 5, 4, 1);
    QCoreApplication::processEvents();
    const QImage image = renderView();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.ownerID);
        VXPlaymatFleet* marked = mSource->getFleet(40 + entry.ownerID);
        ASSERT_FALSE(marked->isPixmapStale());
        const HVCanvasItem* icon = marked->getSprite();
        const HVPixmapSprite* marker = marked->getMarker();
        EXPECT_TRUE(marker->isVisible());
        EXPECT_EQ(QSize(marker->getWidth(), marker->getHeight()), entry.marker);
        EXPECT_EQ(icon->zValue(), 5 * entry.ownerID + 20);
        EXPECT_EQ(marker->zValue(), 5 * entry.ownerID + 21);
        switch (entry.ownerID) {
        case 1: EXPECT_EQ(at(marker), QPoint(icon->getX() - 10, icon->getY())); break;
        case 2: EXPECT_EQ(at(marker), QPoint(icon->getRight() + 1, icon->getY())); break;
        default: EXPECT_EQ(at(marker), QPoint(icon->getX(), icon->getY() - 10)); break;
        }
        // The icon: the small picture in a frame of the player's colour.
        EXPECT_EQ(pixelAt(image, QPoint(icon->getX(), icon->getY())).rgb(), entry.colour.rgb());
        EXPECT_EQ(pixelAt(image, QPoint(icon->getX() + 10, icon->getY() + 10)).rgb(), kIconColour.rgb());
        EXPECT_EQ(markAt(marked, image, entry.firstShip + QPoint(1, 1)), entry.colour.rgb());
        EXPECT_EQ(markAt(marked, image, entry.persona + QPoint(1, 1)), entry.colour.darker(200).rgb());
    }
    // Player 2's second row holds one box; the rest of it is covered by the
    // blank piece, and the gap between the rows stays black.
    VXPlaymatFleet* second = mSource->getFleet(42);
    EXPECT_EQ(markAt(second, image, QPoint(7, 12)), skin::kBlank.rgb());
    EXPECT_EQ(markAt(second, image, QPoint(4, 2)), QColor(Qt::black).rgb());
}

TEST_F(FleetMarksTest, TheMarksFollowTheZoomWithinTheirLimits)
{
    VXPlaymatFleet* marked = fleet(41, 1, 5);
    struct Case {
        double zoom;
        double scale;
    };
    const Case cases[] = {{1.0, 0.9}, {0.5, 0.7}, {2.0, 1.25}};
    for (const Case& entry : cases) {
        mSource->setScaleFactor(entry.zoom, true);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(marked->markerScale(), entry.scale) << entry.zoom;
        // The icon is 24 pixels at the scale.
        const HVCanvasItem* icon = marked->getSprite();
        EXPECT_EQ(icon->getRight() - icon->getX() + 1, static_cast<int>(24 * entry.scale)) << entry.zoom;
    }
}

// A selected fleet's highlight is the player's ring at half the icon's
// scale, on the icon, and follows the zoom with it.
TEST_F(FleetMarksTest, TheSelectionRingIsHalfTheIconsScale)
{
    VXPlaymatFleet* selected = fleet(41, 1, 5);
    QCoreApplication::processEvents();
    selected->setSelected(true, 0);
    const struct {
        double zoom;
        int ring;
    } cases[] = {{1.0, 27}, {0.5, 21}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.zoom);
        mSource->setScaleFactor(entry.zoom, true);
        QCoreApplication::processEvents();
        const HVCanvasSprite* ring = selected->getSelectionSprite();
        ASSERT_NE(ring, nullptr);
        QPixmap picture;
        ASSERT_TRUE(ring->currentPixmap(picture));
        // The ring of 60 pixels at the icon's scale, halved.
        EXPECT_EQ(picture.width(), entry.ring);
        EXPECT_EQ(ring->pos(), selected->getSprite()->pos());
    }
}

TEST_F(FleetMarksTest, AFleetStandsForTheUnitsOfEveryFleetStackedWithIt)
{
    VXPlaymatFleet* first = fleet(41, 1, 5);
    VXPlaymatFleet* second = fleet(42, 1, 5);
    fleet(43, 2, 5);
    IntegerList own, theirs;
    second->appendEntityIDs(own);
    mSource->getFleet(43)->appendEntityIDs(theirs);
    EXPECT_TRUE(first->isInElementList(own));
    EXPECT_FALSE(first->isInElementList(theirs));
    EXPECT_FALSE(first->isInElementList(IntegerList{41}));
}

TEST_F(FleetMarksTest, UnitsJoinOnceAndLeaveWithoutAnInfluenceSignal)
{
    VXPlaymatFleet* first = fleet(41, 1, 5);
    post(20002, 42, 1);
    VXPlaymatFleet* second = mSource->getFleet(42);
    IntegerList units;
    first->appendEntityIDs(units);
    const int unitID = units.front();
    int listed = 0, influence = 0;
    QObject::connect(first, &VXPlaymatFleet::entityIDListUpdated, [&listed] { ++listed; });
    QObject::connect(first, &VXPlaymatFleet::influenceUpdated, [&influence](int) { ++influence; });
    first->addEntity(unitID);
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(influence, 0);
    // Joining the second fleet takes the unit out of the first.
    second->addEntity(unitID);
    EXPECT_TRUE(first->isEmpty());
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(influence, 0);
    EXPECT_EQ(mSource->getEntity(unitID)->getFleetID(), 42);
    // Leaving without another fleet, it still reports the one it left.
    second->removeEntity(unitID);
    EXPECT_TRUE(second->isEmpty());
    EXPECT_EQ(mSource->getEntity(unitID)->getFleetID(), 42);
    // The unit's object stands for its id; no object changes nothing.
    first->addEntity(mSource->getEntity(unitID));
    first->addEntity(static_cast<const VXPlaymatEntity*>(nullptr));
    EXPECT_EQ(mSource->getEntity(unitID)->getFleetID(), 41);
    first->removeEntity(mSource->getEntity(unitID));
    first->removeEntity(static_cast<const VXPlaymatEntity*>(nullptr));
    EXPECT_TRUE(first->isEmpty());
}

TEST_F(FleetMarksTest, TheLeadershipBonusIsHalfTheBestLeadersAndFeedsTheAttackValue)
{
    VXPlaymatFleet* led = fleet(41, 1, 5, 1, 1);
    IntegerList units;
    led->appendEntityIDs(units);
    VXPlaymatEntity* ship = mSource->getEntity(units[0]);
    VXPlaymatEntity* leader = mSource->getEntity(units[1]);
    ship->setIntProperty(20660, 2);
    ship->setIntProperty(20664, 1);
    leader->setIntProperty(VXPlaymatEntity::kLeadershipKey, 5);
    EXPECT_EQ(led->computeLeadershipBonus(), 2);
    EXPECT_EQ(ship->getIntProperty(VXPlaymatEntity::kLeadershipBonusKey), 2);
    EXPECT_EQ(ship->getIntProperty(VXPlaymatEntity::kAttackValueKey), 12);
    EXPECT_EQ(leader->getExtraText(), "Leadership: 5");
}

TEST_F(FleetMarksTest, TheToolTipListsTheStackedFleetsUnitsAndTheirDestination)
{
    system(6, 100, -100);
    post(20017, 9, 5, 6, 3);
    post(20002, 41, 1);
    unit(41, 1);
    post(20002, 42, 1);
    unit(42, 1, true);
    unit(42, 1);
    VXPlaymatEdge* lane = mSource->getJumpLane(9);
    lane->addFleet(1, 41);
    lane->addFleet(1, 42);
    post(20013, 41, 6);
    post(20012, 41, 2);
    IntegerList units;
    mSource->getFleet(42)->appendEntityIDs(units);
    VXPlaymatEntity* ship = mSource->getEntity(units[1]);
    ship->setIntProperty(VXPlaymatEntity::kHullCurrentKey, 4);
    ship->setIntProperty(VXPlaymatEntity::kJumpFactorKey, 2);
    const QString name = ship->getDisplayName();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(mSource->getFleet(41)->getInfoText(0),
              name + " (0 / 0 / 0)<br>Destination: System<br>ETT: 2<br><hr>" + name + "<br>" + name
                  + " (0 / 4 / 2)<br>");
}

namespace {

class EntityValuesTest : public FleetBoardTest
{
protected:
    // A unit without a card: every value is its own.
    VXPlaymatEntity* bareUnit(std::initializer_list<std::pair<int, int>> values, const IntegerList& keywords = {})
    {
        post(20004, ++mNextID);
        VXPlaymatEntity* entity = mSource->getEntity(mNextID);
        for (const auto& [key, value] : values)
            entity->setIntProperty(key, value);
        entity->setProperty(VXPlaymatBase::kKeywordsKey, integerListValue(keywords));
        return entity;
    }

    int mNextID = 700;
};

} // namespace

TEST_F(EntityValuesTest, AttackValueCountsEachUndisabledWeaponAndItsRate)
{
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> values;
        IntegerList keywords;
        int attack;
    };
    // Beam 20659, cannon 20660, missile 20658, torpedo 20657; their rates
    // 20663, 20664, 20661, 20662; the fleet's bonus 24037.
    const Case cases[] = {
        {"beams without rate", {{20659, 3}, {20663, 0}}, {}, 0},
        {"cannons with a bonus", {{20660, 2}, {20664, 1}, {24037, 2}}, {}, 12},
        {"beam and missile", {{20659, 1}, {20663, 1}, {20658, 2}, {20661, 1}, {24037, 1}}, {}, 2 + 4 + 4},
        {"torpedo", {{20657, 3}, {20662, 2}}, {}, 12},
        {"disabled cannon", {{20660, 2}, {20664, 1}, {24037, 2}}, {20092}, 0},
        {"disabled beam, live torpedo", {{20659, 2}, {20663, 1}, {20657, 1}, {20662, 1}}, {20089}, 2},
    };
    for (const Case& entry : cases) {
        VXPlaymatEntity* entity = bareUnit(entry.values, entry.keywords);
        EXPECT_EQ(entity->getAttackValue(), entry.attack) << entry.name;
        EXPECT_EQ(entity->getIntProperty(VXPlaymatEntity::kAttackValueKey), entry.attack) << entry.name;
    }
}

TEST_F(EntityValuesTest, IconPriorityPutsMovingShipsOverStationaryOnesOverPersonas)
{
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> values;
        IntegerList keywords;
        int priority;
    };
    // Hull max 20650, shields max 20654, jump 20656, influence 20640.
    const Case cases[] = {
        {"moving ship", {{20650, 5}, {20654, 1}, {20656, 2}, {20659, 1}, {20640, 1}}, {}, 1 + 3000 + 5 + 1 + 2 + 1},
        {"stationary ship", {{20650, 5}, {20656, 2}}, {20075}, 2000 + 5 + 2},
        {"ship without jump", {{20650, 5}}, {}, 2000 + 5},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(bareUnit(entry.values, entry.keywords)->getIconPriority(), entry.priority) << entry.name;
    post(20002, 41, 1);
    VXPlaymatEntity* persona = unit(41, 1, true);
    persona->setIntProperty(VXPlaymatEntity::kLeadershipKey, 4);
    persona->setIntProperty(VXPlaymatBase::kInfluenceKey, 2);
    EXPECT_EQ(persona->getIconPriority(), 2 + 4 + 1000);
    // The fleet's icon is that of its highest unit, the first of equals.
    VXPlaymatEntity* ship = unit(41, 1);
    ship->setIntProperty(20656, 1);
    IntegerList ships, personas;
    QString icon;
    int priority = 0;
    mSource->getFleet(41)->collectOwnUnits(ships, personas, icon, priority);
    EXPECT_EQ(priority, 3001);
    EXPECT_EQ(icon, kIconName);
    // The tech costs of the card's play count ten times each: 2 life and 1
    // mind.
    auto* play = new VXAction;
    play->setActionID(Card::kDefaultPlayActionID);
    play->setActionType(1);
    ActionDB::instance().addToCache(play);
    VXCard* costly = addCard(1, define(9103, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                              {VXCard::kLifeKey, integerValue(2)},
                                              {VXCard::kMindKey, integerValue(1)}}));
    post(20004, costly->getElementID());
    VXPlaymatEntity* costlyUnit = mSource->getEntity(costly->getElementID());
    costlyUnit->setIntProperty(20656, 1);
    EXPECT_EQ(costlyUnit->getIconPriority(), 10 * 3 + 3000 + 1);
    // The icon is the card's picture name in lower case; the Android
    // citizens share the Android's.
    for (const auto& [picture, iconName] : {std::pair{"Android Citizen", "android"}, {"Human Scout", "human scout"}}) {
        costly->setProperty(Card::kModifierTextKey, stringValue(picture));
        EXPECT_EQ(costlyUnit->getIconName(), iconName) << picture;
    }
}

TEST_F(EntityValuesTest, PropertyChangesSignalOnlyWhenTheyChangeSomething)
{
    VXPlaymatEntity* entity = bareUnit({{VXPlaymatBase::kInfluenceKey, 2}});
    std::vector<int> influence;
    int updated = 0;
    QObject::connect(entity, &VXPlaymatEntity::influenceUpdated, [&influence](int, int value) { influence.push_back(value); });
    QObject::connect(entity, &VXPlaymatEntity::entityUpdated, [&updated](int) { ++updated; });
    entity->setIntProperty(VXPlaymatBase::kInfluenceKey, 2);
    EXPECT_TRUE(influence.empty());
    EXPECT_EQ(updated, 0);
    entity->setIntProperty(VXPlaymatBase::kInfluenceKey, 5);
    EXPECT_EQ(influence, std::vector<int>{5});
    EXPECT_EQ(updated, 1);
    EXPECT_TRUE(entity->removeProperty(VXPlaymatBase::kInfluenceKey));
    EXPECT_FALSE(entity->removeProperty(VXPlaymatBase::kInfluenceKey));
    EXPECT_EQ(updated, 2);
}

// A unit's own value stands for the card's; one that holds no number counts
// as 0, not as the card's value under it.
TEST_F(EntityValuesTest, AUnitsOwnValueHidesItsCardsEvenWhenItIsNoNumber)
{
    VXCard* card = addCard(1, define(9105, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                            {VXPlaymatEntity::kHullCurrentKey, integerValue(5)},
                                            {VXPlaymatEntity::kShieldsCurrentKey, integerValue(2)}}));
    post(20004, card->getElementID());
    VXPlaymatEntity* ship = mSource->getEntity(card->getElementID());
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->getIntProperty(VXPlaymatEntity::kHullCurrentKey), 5);
    EXPECT_EQ(ship->getIntProperty(VXPlaymatEntity::kDurabilityKey), 7);
    ship->setIntProperty(VXPlaymatEntity::kHullCurrentKey, 3);
    EXPECT_EQ(ship->getIntProperty(VXPlaymatEntity::kDurabilityKey), 5);
    ship->setProperty(VXPlaymatEntity::kHullCurrentKey, stringValue("3"));
    EXPECT_EQ(ship->getIntProperty(VXPlaymatEntity::kHullCurrentKey), 0);
    EXPECT_EQ(ship->getIntProperty(VXPlaymatEntity::kDurabilityKey), 2);
    EXPECT_TRUE(ship->removeProperty(VXPlaymatEntity::kHullCurrentKey));
    EXPECT_EQ(ship->getIntProperty(VXPlaymatEntity::kHullCurrentKey), 5);
}

TEST_F(EntityValuesTest, StatusImagesAndRelatedIdsCountEveryDisruption)
{
    VXPlaymatEntity* entity = bareUnit({{VXPlaymatEntity::kHullCurrentKey, 3}, {VXPlaymatEntity::kShieldsCurrentKey, 2}},
                                       {20093, 20131, 20093, 20144});
    EXPECT_EQ(entity->getStatusImageNames(),
              (QStringList{"powering_up", "alert_crew", "100000080", "100000080"}));
    // A unit's attached cards come first, by their pictures' names.
    VXCard* holder = addCard(1, mShipType);
    post(20004, holder->getElementID());
    VXPlaymatEntity* held = mSource->getEntity(holder->getElementID());
    VXCard* deflector = addCard(1, define(9104, {{Card::kCardTypeKey, integerValue(VXCard::kModificationType)}}));
    deflector->setProperty(Card::kModifierTextKey, stringValue("Deflector Grid"));
    held->setProperty(VXPlaymatEntity::kChildrenKey, integerListValue({deflector->getElementID()}));
    held->setProperty(VXPlaymatBase::kKeywordsKey, integerListValue({20131}));
    EXPECT_EQ(held->getStatusImageNames(), (QStringList{"deflector grid", "alert_crew"}));
    IntegerList related;
    entity->collectRelatedElementIDs(related);
    EXPECT_EQ(related, (IntegerList{entity->getElementID(), 100001136, 100001137, 100001226, 100001226}));
    EXPECT_EQ(entity->getIntProperty(VXPlaymatEntity::kDurabilityKey), 5);
    // Only ships lose hull and shields.
    EXPECT_FLOAT_EQ(entity->getHullLossFraction(), 1.0f);
    VXPlaymatEntity* ship = unit(41, 1);
    ship->setIntProperty(VXPlaymatEntity::kHullMaxKey, 4);
    ship->setIntProperty(VXPlaymatEntity::kHullCurrentKey, 1);
    EXPECT_FLOAT_EQ(ship->getHullLossFraction(), 0.75f);
    EXPECT_FLOAT_EQ(ship->getShieldLossFraction(), 1.0f);
    EXPECT_EQ(ship->getExtraText(), "0 / 1 / 0");
}
