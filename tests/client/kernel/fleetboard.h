#pragma once

#include "boardmap.h"

#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/widgets/hvcanvassprite.h"
#include "common/widgets/hvpixmapsprite.h"

// A board with the viewer seated as player 1, the panels of players 1 and
// 2 (player 3 is the neutral seat), and helpers that put fleets with units
// on it. The units have no card pictures and wear the default one, whose
// small icon is drawn in a plain colour.
class FleetBoardTest : public BoardMapTest
{
protected:
    static inline const QColor kIconColour{200, 120, 40};
    static inline const QString kIconName = QStringLiteral("vex_hall");

    void SetUp() override
    {
        BoardMapTest::SetUp();
        post(96, 1);
        post(102, mGame->getPlayer(1)->getHolderCard()->getElementID(), 1, "Ann", "human");
        post(102, mGame->getPlayer(2)->getHolderCard()->getElementID(), 2, "Bob", "human");
        QPixmap icon(24, 24);
        icon.fill(kIconColour);
        HVMimeSourceFactory::setPixmap("small_" + kIconName, icon);
        mShipType = define(9101, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
        mPersonaType = define(9102, {{Card::kCardTypeKey, integerValue(VXCard::kPersonaType)}});
    }

    void TearDown() override
    {
        HVMimeSourceFactory::setPixmap("small_" + kIconName, QPixmap());
        BoardMapTest::TearDown();
    }

    // A star system of the map position; with a zoom of 1 and no scroll it
    // stands at 2000 plus the position on the canvas.
    VXPlaymatNode* system(int id, int x, int y, int type = 20003)
    {
        post(20015, id, "System", "planet_0", x, y, type);
        return mSource->getStarSystem(id);
    }
    // A unit of the card type in a fleet of the owner; persona or ship.
    VXPlaymatEntity* unit(int fleetID, int ownerID, bool persona = false)
    {
        VXCard* card = addCard(ownerID, persona ? mPersonaType : mShipType);
        post(20004, card->getElementID());
        post(20006, card->getElementID(), fleetID);
        return mSource->getEntity(card->getElementID());
    }
    // A fleet of the owner with the units, filed at the system.
    VXPlaymatFleet* fleet(int id, int ownerID, int systemID, int ships = 1, int personas = 0)
    {
        post(20002, id, ownerID);
        for (int i = 0; i < ships + personas; ++i)
            unit(id, ownerID, i >= ships);
        post(20008, id, systemID);
        return mSource->getFleet(id);
    }
    // Where the icon stands off the fleet's point at the zoom of 1, for the
    // display players of this board (3 is the neutral seat).
    static QPoint iconOffset(int displayPlayer) { return displayPlayer == 1 ? QPoint(-5, -5) : QPoint(5, -5); }
    static QPoint at(const HVCanvasItem* item) { return item->pos().toPoint(); }
    void advance(int times)
    {
        for (int i = 0; i < times; ++i)
            mSource->handleCanvasAdvanced();
    }

    int32_t mShipType = 0;
    int32_t mPersonaType = 0;
};
