/*
 * Builds the panels and windows that show details of game elements. An element ID is resolved to a
 * galaxy, system, fleet or player panel, climbing to the containing element when the ID is none of
 * these. The panels are wired to this data source, so that edits made in them come back to its
 * handlers. A separate window lists the cards held by the black hole, and a last check asks the
 * player's controller whether a list choice is allowed.
 */
#include "client/kernel/vxgamedatasource.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/ui/vxgamescreen.h"
#include "client/widgets/vxblackholedisplay.h"
#include "client/widgets/vxfleetdisplay.h"
#include "client/widgets/vxgalaxydisplay.h"
#include "client/widgets/vxplayerdisplay.h"
#include "client/widgets/vxstarsystemdisplay.h"
#include "client/widgets/vxvexhalldisplay.h"
#include "common/game/card.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/controller/vxplayercontroller.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <QKeySequence>
#include <QPixmap>
#include <QShortcut>

namespace {

constexpr int kCouncilSystemType = 20005;
constexpr int kBlackHoleSystemType = 20011;
constexpr int kListChoiceInput = 9;
constexpr int kBlackHoleCardSize = 2;

} // namespace

// Returns a new panel created under parent, or null when the ID leads to nothing that can be
// shown, so callers must check the result.
VXElementDisplay* VXGameDataSource::createElementDisplay(int elementID, QWidget* parent)
{
    // Built before elementID is replaced below, so a unit's panel is named after the unit and not
    // its fleet. The array must outlive the constructor calls that take its constData().
    const QByteArray name = QStringLiteral("ElementID%1_Display").arg(elementID).toLatin1();
    int unitID = 0;
    // A unit has no panel of its own: its fleet's panel is opened and the unit is remembered for
    // selection at the end.
    if (const VXPlaymatEntity* unit = getEntity(elementID)) {
        unitID = elementID;
        elementID = unit->getFleetID();
    }
    VXElementDisplay* display = nullptr;
    if (elementID == 0) {
        display = new VXGalaxyDisplay(parent, name.constData(), {});
    } else if (const VXPlaymatNode* system = getStarSystem(elementID)) {
        if (system->getSystemType() == kBlackHoleSystemType) {
            display = new VXBlackHoleDisplay(parent, name.constData(), {});
        } else if (system->getSystemType() == kCouncilSystemType) {
            display = new VXVexhallDisplay(parent, name.constData(), {});
        } else {
            auto* panel = new VXStarSystemDisplay(parent, name.constData(), {});
            connect(panel, &VXStarSystemDisplay::buildChanged, this, &VXGameDataSource::handleBuildChanged);
            display = panel;
        }
    } else if (getFleet(elementID)) {
        auto* panel = new VXFleetDisplay(parent, name.constData(), {});
        connect(panel, &VXFleetDisplay::moveEntityToFleet, this, &VXGameDataSource::handleMoveEntityToFleet);
        connect(panel, &VXFleetDisplay::waypointSet, this, &VXGameDataSource::handleWaypointSet);
        connect(panel, &VXFleetDisplay::elementRequestedContextMenu, this,
                &VXGameDataSource::handleRequestedContextMenu);
        display = panel;
    } else if (getPlayer(elementID)) {
        display = new VXPlayerDisplay(parent, name.constData(), {});
    } else {
        // A card held by a board element shows its holder's panel; the
        // top of the map (1) is the galaxy.
        const PlayElement* element = mGame ? mGame->getPlayElement(elementID) : nullptr;
        const PlayElement* holder = element ? element->getContainingElement() : nullptr;
        if (!holder)
            return nullptr;
        const int holderID = holder->getElementID();
        // Climbs one level per call until a holder has a panel or no holder is left. A card
        // directly on element 1 is passed on as 0 and opens the galaxy panel, named
        // ElementID0_Display. A holder that is a unit ends up selected in its fleet's panel.
        return createElementDisplay(holderID == 1 ? 0 : holderID, parent);
    }
    // The data source is set before the element, so the panel already has it when told what to
    // show.
    display->setDataSource(this);
    display->setElement(elementID);
    if (unitID != 0)
        if (auto* fleetPanel = qobject_cast<VXFleetDisplay*>(display))
            fleetPanel->selectEntity(unitID);
    return display;
}

void VXGameDataSource::showBlackHoleContents()
{
    if (!mGame)
        return;
    VXCard* blackHole = mGame->getBlackHole();
    if (!blackHole)
        return;
    CardList held;
    blackHole->collectContainedCards(held);

    auto* dialog = new HVGenericDialog(mGameScreen, "blackHoleDisplay", Qt::Window | Qt::FramelessWindowHint);
    // The window is shown without blocking, so this function returns while it is open. Closing it
    // deletes it together with its children: the card source, the canvas and the shortcut.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDialogTitle(tr("Black Hole"));
    dialog->buildFrame();
    auto* cards = new HVCardDataSource(dialog);
    cards->setObjectName("blackHoleDataSource");
    cards->dataChanged();
    cards->setOwnerScreen(mGameScreen);
    auto* helper = new VXCardDataSourceHelper;
    helper->setCardSizeMode(kBlackHoleCardSize);
    helper->setDropAllowed(false);
    cards->setHelper(helper);
    const int neutralID = getNeutralPlayerID();
    for (Card* each : held) {
        auto* card = dynamic_cast<VXCard*>(each);
        // Leaves out the black hole itself, other black hole systems and anything that is not a
        // VXCard.
        if (!card || card == blackHole || card->isSystemType(kBlackHoleSystemType))
            continue;
        const int controller = card->getControllerPlayerID();
        // Cards without a controller (0) or controlled by the neutral player are not listed.
        if (controller != 0 && controller != neutralID)
            cards->addElement(card->getElementID(), 0, 3, false);
    }
    auto* canvas = new HVCanvasContainer(dialog);
    canvas->setObjectName("blackHoleCanvas");
    canvas->buildCanvas();
    canvas->setDataSource(cards);
    canvas->setBackgroundColor(Qt::black);
    canvas->setScale(0.67f);
    canvas->setSpacing(QPoint(4, 4));
    canvas->setMargin(QPoint(2, 2));
    canvas->setLayoutStrategy(8);
    canvas->setDragEnabled(false);
    canvas->setLayoutAlignment(18);
    // Comes after the card source, scale, spacing and layout settings, so the canvas is rebuilt
    // with all of them in place.
    canvas->rebuild();
    dialog->setupOkDialog(canvas);
    // Escape closes the window as its OK does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), dialog), &QShortcut::activated, dialog, &QWidget::close);
    dialog->setFixedSize(300, 700);
    if (mGameScreen)
        mGameScreen->centerWidget(dialog, false);
    dialog->show();
}

// Allows the choice when the game is missing, is not a VXMainController or has no player
// controller. Otherwise the controller decides on the value, passed under key 1; the first
// argument has no effect.
bool VXGameDataSource::allowsListChoice(int unused, int value) const
{
    auto* controller = dynamic_cast<VXMainController*>(mGame);
    VXPlayerController* seat = controller ? controller->getPlayerController() : nullptr;
    if (!seat)
        return true;
    ValueData choice;
    choice.setInteger(value);
    return seat->checkInput(kListChoiceInput, {{1, choice}});
}
