/*
 * Shows one fleet as a framed row: a line with its destination and trip time above a canvas of its
 * units. The owner sets the fleet, display and data source, then calls build, which creates the
 * widgets and connects them to the board, the fleet and its units. From then on board signals
 * refresh the labels and sprites, while clicks and drags on the canvas are passed on as the row's
 * own signals. Whether a unit belongs to the row is read from the fleet's data source each time,
 * so no second list has to be kept.
 */
#include "client/widgets/vxfleetdisplayelement.h"

#include "client/kernel/vxfleetdatasource.h"
#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/widgets/vxfleetcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvastooltip.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvlabel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Our flag numbers: left or right, vertically centred.
constexpr int kLeftCentred = 0x41;
constexpr int kRightCentred = 0x42;

// Translates in the context of the row's class, which a free function doesn't have by itself.
QString rowText(const char* text)
{
    return QCoreApplication::translate("VXFleetDisplayElement", text);
}

} // namespace

VXFleetDisplayElement::VXFleetDisplayElement(QWidget* parent, const char* name) : QFrame(parent)
{
    setObjectName(QString::fromLatin1(name ? name : ""));
}

VXFleetDisplayElement::~VXFleetDisplayElement()
{
    // The canvas goes before its data source, which would lay it out again.
    delete mUnitCanvas;
}

// Follows units joining and leaving fleets on the given board, and lets go of the former one so
// that its signals no longer reach the row. Call it before build, which passes the board on to the
// canvas's data source and makes further connections to it.
void VXFleetDisplayElement::setDataSource(VXGameDataSource* dataSource)
{
    if (mDataSource) {
        disconnect(mDataSource, &VXGameDataSource::entityAddedToFleet, this,
                   &VXFleetDisplayElement::handleEntityAddedToFleet);
        disconnect(mDataSource, &VXGameDataSource::entityRemovedFromFleet, this,
                   &VXFleetDisplayElement::handleEntityRemovedFromFleet);
    }
    mDataSource = dataSource;
    if (dataSource) {
        connect(dataSource, &VXGameDataSource::entityAddedToFleet, this,
                &VXFleetDisplayElement::handleEntityAddedToFleet);
        connect(dataSource, &VXGameDataSource::entityRemovedFromFleet, this,
                &VXFleetDisplayElement::handleEntityRemovedFromFleet);
    }
}

HVLabel* VXFleetDisplayElement::createRowLabel(const char* name, int alignment)
{
    auto* label = new HVLabel(this, name);
    label->setUseTextEngine(true);
    label->setFontFace(1);
    label->setTextColor(Qt::yellow);
    label->setFontSize(12);
    label->setTextAlignment(alignment);
    return label;
}

// Meant to run once, after the setters. The labels are created first, blank, because the update
// methods write to them without a null check. Without a board or a known fleet the row stops after
// the canvas and keeps blank labels.
void VXFleetDisplayElement::build()
{
    auto* rowLayout = new QVBoxLayout(this);
    rowLayout->setContentsMargins(2, 2, 2, 2);
    auto* labelLayout = new QHBoxLayout;
    rowLayout->addLayout(labelLayout);
    mDestinationLabel = createRowLabel("destinationLabel", kLeftCentred);
    updateDestination(0);
    labelLayout->addWidget(mDestinationLabel);
    mTripTurnsLabel = createRowLabel("estimatedTripTurnsLabel", kRightCentred);
    updateTripTurns(0);
    labelLayout->addWidget(mTripTurnsLabel, 0, Qt::AlignRight);
    labelLayout->addSpacing(3);

    // The data source must know its display, board and fleet before the canvas is attached and
    // filled from it.
    mFleetDataSource = new VXFleetDataSource(this, "fleetDS");
    mFleetDataSource->setFleetDisplay(mFleetDisplay);
    mFleetDataSource->setGameDataSource(mDataSource);
    mFleetDataSource->setSubjectID(mFleetID);

    mUnitCanvas = new VXFleetCanvasContainer(this);
    mUnitCanvas->setObjectName("fleetCanvas");
    // A drop between the units then counts as a drop on this fleet instead of on nothing.
    mUnitCanvas->setDefaultElementID(mFleetID);
    mUnitCanvas->buildCanvas();
    mUnitCanvas->getCanvasView()->setFixedCanvasHeight(true);
    mUnitCanvas->setLayoutStrategy(1);
    mUnitCanvas->setSpacing(QPoint(3, 4));
    mUnitCanvas->setMargin(QPoint(2, 2));
    mUnitCanvas->setDataSource(mFleetDataSource);
    mUnitCanvas->rebuild();
    mFleetDataSource->populateCanvas(mUnitCanvas);
    rowLayout->addWidget(mUnitCanvas);
    mUnitCanvas->setBackgroundColor(Qt::black);

    connect(mUnitCanvas, qOverload<int>(&HVContainer::elementSelected), this,
            &VXFleetDisplayElement::elementSelected);
    connect(mUnitCanvas, qOverload<>(&HVContainer::defaultSelected), this, &VXFleetDisplayElement::defaultSelected);
    connect(mUnitCanvas, qOverload<int>(&HVContainer::elementExecuted), this,
            &VXFleetDisplayElement::elementExecuted);
    connect(mUnitCanvas, &HVContainer::elementRequestedContextMenu, this,
            &VXFleetDisplayElement::elementRequestedContextMenu);
    connect(mUnitCanvas, &HVContainer::dragAndDropCompleted, this, &VXFleetDisplayElement::dragAndDropCompleted);
    connect(mUnitCanvas, &HVContainer::dragAndDropCancelled, this, &VXFleetDisplayElement::dragAndDropCancelled);

    if (!mDataSource)
        return;
    connect(mDataSource, &VXGameDataSource::modificationsUpdated, this, &VXFleetDisplayElement::handleEntityUpdated);
    // Connected after the repaint, and Qt calls slots in the order of connection, so the sprite is
    // refreshed before the unit is reported as selected.
    connect(mDataSource, &VXGameDataSource::modificationsUpdated, this, &VXFleetDisplayElement::handleEntityModified);
    VXPlaymatFleet* fleet = mDataSource->getFleet(mFleetID);
    if (!fleet)
        return;
    IntegerList units;
    fleet->appendEntityIDs(units);
    // Covers the units present now; those that join later are connected in
    // handleEntityAddedToFleet.
    for (int unitID : units) {
        if (VXPlaymatEntity* unit = mDataSource->getEntity(unitID))
            connect(unit, &VXPlaymatEntity::entityUpdated, this, &VXFleetDisplayElement::handleEntityUpdated);
    }
    connect(fleet, &VXPlaymatFleet::entityIDListUpdated, mFleetDataSource, &HVDataSource::requestUpdateAllElements);
    connect(fleet, &VXPlaymatFleet::fleetEstimatedTripTurnsSet, this,
            &VXFleetDisplayElement::handleFleetEstimatedTripTurnsSet);
    // The signal and the slot both have two overloads, so each pair has to be named by its
    // argument types.
    connect(fleet, qOverload<int>(&VXPlaymatFleet::fleetDestinationSet), this,
            qOverload<int>(&VXFleetDisplayElement::handleFleetDestinationSet));
    connect(fleet, qOverload<int, int, int>(&VXPlaymatFleet::fleetDestinationSet), this,
            qOverload<int, int, int>(&VXFleetDisplayElement::handleFleetDestinationSet));
    // The signals tell of later changes alone, so the present values are read once here.
    updateDestination(fleet->getDestinationSystemID());
    updateTripTurns(fleet->getEstimatedTripTurns());
}

// An ID that names no star system, or a missing board, empties and hides the label.
void VXFleetDisplayElement::updateDestination(int destinationID)
{
    VXPlaymatNode* node = mDataSource ? mDataSource->getStarSystem(destinationID) : nullptr;
    mDestinationLabel->setText(node ? rowText("Dest: %1").arg(node->getDisplayName()) : QString());
    mDestinationLabel->setVisible(node != nullptr);
}

// Below one turn there is no trip to show and the label is hidden; 1 gives "ETT: 1 turn" and 3
// gives "ETT: 3 turns".
void VXFleetDisplayElement::updateTripTurns(int turns)
{
    if (turns < 1)
        mTripTurnsLabel->setText(QString());
    else
        mTripTurnsLabel->setText(turns == 1 ? rowText("ETT: 1 turn") : rowText("ETT: %1 turns").arg(turns));
    mTripTurnsLabel->setVisible(turns >= 1);
}

// Gives the first unit in layout order, or -1 for an empty fleet or a row not yet built.
int VXFleetDisplayElement::getFirstEntityID() const
{
    std::vector<int> ids;
    if (mFleetDataSource)
        mFleetDataSource->getLayoutElementIDs(ids);
    return ids.empty() ? -1 : ids.front();
}

// Asks the data source for its current layout, so the answer follows the fleet, and is false
// before build.
bool VXFleetDisplayElement::holdsEntity(int entityID) const
{
    std::vector<int> ids;
    if (mFleetDataSource)
        mFleetDataSource->getLayoutElementIDs(ids);
    return std::find(ids.begin(), ids.end(), entityID) != ids.end();
}

// Does nothing when the unit has no sprite here, which lets the panel send each selection change
// to all of its rows.
void VXFleetDisplayElement::setSpriteSelected(int entityID, bool selected)
{
    if (HVCanvasItem* sprite = mFleetDataSource ? mFleetDataSource->spriteForElement(entityID) : nullptr)
        sprite->setSelected(selected);
}

void VXFleetDisplayElement::selectEntity(int entityID)
{
    setSpriteSelected(entityID, true);
}

void VXFleetDisplayElement::deselectEntity(int entityID)
{
    setSpriteSelected(entityID, false);
}

void VXFleetDisplayElement::handleFleetEstimatedTripTurnsSet(int turns)
{
    updateTripTurns(turns);
}

void VXFleetDisplayElement::handleFleetDestinationSet(int destinationID)
{
    updateDestination(destinationID);
}

// Only the destination matters to the label; the other two values are left unused.
void VXFleetDisplayElement::handleFleetDestinationSet(int destinationID, int third, int fourth)
{
    updateDestination(destinationID);
}

// The board reports joins for other fleets too, hence the test of the fleet ID.
void VXFleetDisplayElement::handleEntityAddedToFleet(int entityID, int fleetID)
{
    if (fleetID != mFleetID || !mDataSource)
        return;
    if (VXPlaymatEntity* unit = mDataSource->getEntity(entityID)) {
        // A unit that was connected before, in build or by an earlier signal, isn't connected
        // twice and so repaints once for each update.
        connect(unit, &VXPlaymatEntity::entityUpdated, this, &VXFleetDisplayElement::handleEntityUpdated,
                Qt::UniqueConnection);
        handleEntityUpdated(entityID);
    }
}

// The order matters: the sprite is looked up and its tip dropped while the unit is still laid out,
// and then the layout is refreshed without it.
void VXFleetDisplayElement::handleEntityRemovedFromFleet(int entityID, int fleetID)
{
    if (fleetID != mFleetID || !mDataSource)
        return;
    // The tip of a unit that leaves the row goes with its sprite: shown
    // while the pointer rests where the unit stood, it named a unit that was
    // gone (a destroyed one) over the unit that took its place.
    const HVCanvasItem* sprite = mFleetDataSource ? mFleetDataSource->spriteForElement(entityID) : nullptr;
    if (sprite && mUnitCanvas->toolTip())
        mUnitCanvas->toolTip()->forgetItem(*sprite);
    if (mFleetDataSource)
        mFleetDataSource->updateAllElements();
    // A destroyed unit may already be unknown to the board; then there is nothing to disconnect.
    if (VXPlaymatEntity* unit = mDataSource->getEntity(entityID))
        disconnect(unit, &VXPlaymatEntity::entityUpdated, this, &VXFleetDisplayElement::handleEntityUpdated);
}

// Repaints the unit's sprite if the unit is in this row. Board-wide signals end here as well, so
// units of other fleets are filtered out.
void VXFleetDisplayElement::handleEntityUpdated(int entityID)
{
    if (!holdsEntity(entityID))
        return;
    // The data source needs no null test, because holdsEntity returns true only when there is one.
    if (HVCanvasItem* sprite = mFleetDataSource->spriteForElement(entityID))
        sprite->repaint();
}

// Passes a modified unit of this row on as a selection, which makes the panel select it.
void VXFleetDisplayElement::handleEntityModified(int entityID)
{
    if (holdsEntity(entityID))
        emit elementSelected(entityID);
}

#include "moc_vxfleetdisplayelement.cpp"
