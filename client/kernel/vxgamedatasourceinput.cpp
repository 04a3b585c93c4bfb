/*
 * Turns the player's input on the board into calls on the game: buttons, selections, drops, card
 * plays, menus and fleet gathering. Many handlers first test whether mGame is a VXMainController,
 * which marks a standalone match, and then use the controller's own entry points in place of the
 * general game calls. gameEntries decides which game commands are offered, and both the context
 * menu and the menu dialog are built from it. Two shared flags hold input back:
 * mUIInteractionDisabled after the go button was accepted, and mPopupDialogOpen while a question
 * or offer is pending.
 */
#include "client/kernel/vxgamedatasource.h"

#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/ui/vxgamescreen.h"
#include "client/widgets/vxelementdisplay.h"
#include "client/widgets/vxpopuphistorydialog.h"
#include "common/client/clientapplication.h"
#include "common/game/gameturn.h"
#include "common/kernel/hvsettings.h"
#include "common/networking/game_command/gamecommand_offeradjournment.h"
#include "common/networking/game_command/gamecommand_offerdraw.h"
#include "common/networking/networkservice.h"
#include "common/property/action.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kGoButton = 1;
constexpr int kGalaxyCardType = 20021;
constexpr int kNodeCardType = 20019;
constexpr int kStationaryKeyword = 20075;
constexpr int kFleetAttributeKey = 24036;
// Given in place of a fleet ID, this asks moveEntityToFleet to put the unit in a fleet of its own.
constexpr int kNewFleet = -1;
// Splits the context menu's row IDs: card actions are numbered from 1 upwards and must stay below
// this value, while the game entries start at 10002.
constexpr int kFirstGameEntry = 10001;
constexpr int kGatherMode = 1;

// A null element or one that is not a card gives false, so callers may pass the result of a lookup
// unchecked.
bool isCardOfType(const PlayElement* element, int type)
{
    const auto* card = dynamic_cast<const VXCard*>(element);
    return card && card->isCardType(type);
}

// A unit that F5 may move: a card without the Stationary keyword.
bool isMobileUnit(Game* game, int unitID)
{
    auto* card = dynamic_cast<Card*>(game->getPlayElement(unitID));
    return card && !card->hasKeyword(kStationaryKeyword);
}

} // namespace

bool VXGameDataSource::isStandalone() const
{
    return dynamic_cast<VXMainController*>(mGame) != nullptr;
}

// The order of the tests matters. A standalone match is recognised first, so its entries stay the
// same after its end apart from saving; an ended or not yet set up match comes before the observer
// test, so an observer too is then offered the return to the lobby. A new ID needs a case in
// runGameEntry and in handleDisplayMenu, which dispatch separately.
std::vector<VXGameDataSource::GameEntry> VXGameDataSource::gameEntries() const
{
    std::vector<GameEntry> entries;
    if (auto* controller = dynamic_cast<VXMainController*>(mGame)) {
        // The save entry is listed but disabled, and neither dispatcher has a case for its ID.
        if (!controller->isGameOver() && !controller->getPlayerController())
            entries.push_back({10007, tr("Save Game"), tr("Save Game"), false});
        entries.push_back({10009, tr("Quit Game"), tr("Quit Game"), true});
        entries.push_back({10008, tr("Scenario History"), tr("Scenario History"), true});
    } else if (mGame && (mGame->isGameOver() || !mGame->isGameSetup())) {
        entries.push_back({10006, tr("Return To Lobby"), tr("Return To Lobby"), true});
    } else if (isObserver()) {
        entries.push_back({10005, tr("Stop observing"), tr("Stop Observing"), true});
    } else {
        const ClientApplication* client = ClientApplication::instance();
        entries.push_back({10002, tr("Concede"), tr("Concede"), true});
        // The offers narrow step by step: a tournament match allows neither, a league match or a
        // guest only the draw. With tournament 0 and league 5 the list is concede and draw.
        if (client->getTournamentID() == 0) {
            entries.push_back({10003, tr("Offer draw"), tr("Offer Draw"), true});
            if (client->getLeagueID() == 0 && !HVSettings::isGuest())
                entries.push_back({10004, tr("Offer adjourn"), tr("Offer Adjourn"), true});
        }
    }
    return entries;
}

void VXGameDataSource::runGameEntry(int entryID)
{
    switch (entryID) {
    case 10002: handleConfirmConcede(); break;
    case 10003: handleConfirmOfferDraw(); break;
    case 10004: handleConfirmOfferAdjourn(); break;
    case 10005:
    case 10006:
        if (mGameScreen)
            mGameScreen->returnToLobby();
        break;
    case 10008: handleDisplayScenarioHistory(); break;
    case 10009:
        if (mGameScreen)
            mGameScreen->returnToCampaignUI();
        break;
    default: break;
    }
}

// A refused press leaves the board usable and gives the go button back, so the player can try
// again. After the match has ended any button leads to the lobby without asking the game.
void VXGameDataSource::handleButtonPressed(int button)
{
    if (!mGame)
        return;
    if (mGame->isGameOver()) {
        qDebug("Game is Over");
        if (mGameScreen)
            mGameScreen->returnToLobby();
        return;
    }
    if (!mGame->buttonPressedWithText(mMyPlayerID, button, "go")) {
        qWarning("game->buttonPressed failed\n");
        if (mGameScreen)
            mGameScreen->enableGoButton();
        return;
    }
    if (button == kGoButton) {
        // The flag is set before the signal, so a slot that asks whether input is allowed already
        // gets the locked state.
        mUIInteractionDisabled = true;
        emit updateUIInteraction(true);
    }
}

void VXGameDataSource::handleTechSelected(int listID, int item)
{
    if (mGame && !mGame->listItemSelected(mMyPlayerID, listID, item, true))
        qWarning("game->listItemSelected failed\n");
}

void VXGameDataSource::handlePowerPlaySelected(int option)
{
    // An option goes through the same call as a tech choice, with -1 where that one has its list
    // ID.
    if (mGame && !mGame->listItemSelected(mMyPlayerID, -1, option, true))
        qWarning("game->listItemSelected failed");
}

void VXGameDataSource::handleVoterDragCompleted(int category, int voterID)
{
    if (mGame && !mGame->voterDrag(mMyPlayerID, category, voterID))
        qWarning("Game->voterDrag failed");
}

void VXGameDataSource::handleDragStopped(int elementID)
{
    if (mGame && !mUIInteractionDisabled)
        mGame->dragStopped(mMyPlayerID, elementID);
}

// A pending target choice has the first claim on a click. Otherwise the selection is passed on in
// a standalone match only; elsewhere a plain click sends nothing to the game.
void VXGameDataSource::handlePlaymatElementSelected(int elementID)
{
    if (chooseTarget(elementID))
        return;
    if (mGame && isStandalone())
        mGame->cardSelected(mMyPlayerID, elementID, false, false);
}

// True means the click was used up, not that the game agreed: a refused choice is logged and still
// returns true, so handlePlaymatElementSelected does not send the same click a second time. False
// means the element is not among the pending targets.
bool VXGameDataSource::chooseTarget(int elementID)
{
    if (!mGame || std::find(mTargetChoiceIDs.begin(), mTargetChoiceIDs.end(), elementID) == mTargetChoiceIDs.end())
        return false;
    // Closed before the answer is sent, so that a further choice the game may open in reply is not
    // closed along with this one.
    closeTargetChoice();
    // A standalone match's controller takes the board's selections as the
    // tutorial's only; the choice goes on to the match through its own entry.
    auto* controller = dynamic_cast<VXMainController*>(mGame);
    const bool chosen = controller ? controller->chooseTarget(elementID)
                                   : mGame->cardSelected(mMyPlayerID, elementID, false, false);
    if (!chosen)
        qWarning("game->cardSelected failed");
    return true;
}

// The steps are independent of each other: the controller is told in a standalone match, the black
// hole also opens its contents, and an element with no counterpart on the playmat, such as a card,
// is shown on its own.
void VXGameDataSource::handleElementExecuted(int elementID)
{
    if (!mGame)
        return;
    if (auto* controller = dynamic_cast<VXMainController*>(mGame))
        controller->elementExecuted(elementID);
    const VXPlaymatNode* system = getStarSystem(elementID);
    if (system && system->getSystemType() == VXPlaymatBase::kBlackHoleType)
        showBlackHoleContents();
    if (!getPlaymatElement(elementID) && mGameScreen)
        mGameScreen->showCardMOZ(elementID);
}

void VXGameDataSource::handleMoveEntityToFleet(int elementID, int fleetID)
{
    if (!mGame)
        return;
    bool moved = true;
    // The dragged element may be a whole fleet or a single unit. The controller takes a fleet in
    // one call, while the general game is given its units one by one.
    if (auto* fleet = dynamic_cast<VXFleet*>(mGame->getPlayElement(elementID))) {
        if (auto* controller = dynamic_cast<VXMainController*>(mGame)) {
            moved = controller->moveFleetToFleet(mMyPlayerID, elementID, fleetID);
        } else {
            // The unit IDs are copied out first, because each move changes the membership of the
            // fleet being emptied.
            std::vector<int32_t> units;
            fleet->getEntityIDs(units);
            for (int unitID : units)
                moved = mGame->moveEntityToFleet(mMyPlayerID, unitID, fleetID);
        }
    } else {
        moved = mGame->moveEntityToFleet(mMyPlayerID, elementID, fleetID);
    }
    if (!moved)
        qWarning("game->moveEntityToFleet failed\n");
}

// Finds the unit that a card dropped on a fleet is meant for. The fleet's own units are searched
// first, then those of the same player's fleets in that system, as a marker can stand for several.
// If fleet 40 holds 7 and 8, fleet 41 beside it holds 9, and the card's targets are 9 and 12, the
// result is 9. Without a match the fleet's own ID comes back. The fleet must exist: its pointer is
// used untested.
int VXGameDataSource::cardTargetInFleet(int fleetID) const
{
    const VXPlaymatFleet* fleet = getFleet(fleetID);
    IntegerList units;
    fleet->appendEntityIDs(units);
    // The system's list may include the dropped fleet again; repeated units do not matter, as the
    // first match wins.
    if (const VXPlaymatNode* system = getStarSystem(fleet->getStarSystemID())) {
        IntegerList stacked;
        system->getFleetsOfPlayer(fleet->getDisplayPlayerID(), stacked);
        for (int stackedID : stacked)
            if (const VXPlaymatFleet* each = getFleet(stackedID))
                each->appendEntityIDs(units);
    }
    const auto found = std::find_if(units.begin(), units.end(), [this](int unitID) {
        return std::find(mCardTargetIDs.begin(), mCardTargetIDs.end(), unitID) != mCardTargetIDs.end();
    });
    return found == units.end() ? fleetID : *found;
}

// The target decides the route. A fleet is first narrowed to one of its units, the black hole
// means ditching the card, and -1, the map's background, becomes the galaxy. Ditching is tested
// before the controller, so it takes the same call in both kinds of match.
void VXGameDataSource::handleCardPlayed(int cardID, int targetID)
{
    if (!mGame)
        return;
    if (getFleet(targetID))
        targetID = cardTargetInFleet(targetID);
    bool played = false;
    if (targetID == mGame->getBlackHoleID()) {
        played = mGame->ditchCard(mMyPlayerID, cardID, false);
    } else {
        if (targetID == -1)
            targetID = mGame->getGalaxyID();
        if (auto* controller = dynamic_cast<VXMainController*>(mGame)) {
            controller->playCardOnTarget(cardID, targetID);
            return;
        }
        // A play takes two calls: the card is announced, then its target selected. The && keeps
        // the target from being sent when the card itself was refused.
        played = mGame->cardPlayed(mMyPlayerID, cardID, false, false)
                 && mGame->cardSelected(mMyPlayerID, targetID, false, false);
    }
    if (!played)
        qWarning("game->cardPlayed returned false!");
}

void VXGameDataSource::handleBuildChanged(int systemID, int type, int number)
{
    if (mGame && !mGame->changeProduction(mMyPlayerID, systemID, type, number))
        qWarning("handleBuildChanged returned false!");
}

// Both this and popupCandidates use mGame without a test, so the caller must have checked it. Card
// actions are offered to a player during planning only, and not once the go button has locked the
// board.
bool VXGameDataSource::offersCardActions(int elementID) const
{
    const GameTurn* turn = mGame->getCurrentTurn();
    return turn && turn->getCurrentBroadPhaseID() == kPlanningPhase && !isObserver() && !mGame->isGameOver()
           && mGame->isGameStarted() && !mUIInteractionDisabled && mGame->getPlayElement(elementID);
}

IntegerList VXGameDataSource::popupCandidates(int elementID) const
{
    IntegerList candidates;
    PlayElement* element = mGame->getPlayElement(elementID);
    if (dynamic_cast<VXFleet*>(element)) {
        collectFleetCards(candidates, elementID);
    } else if (isCardOfType(element, kGalaxyCardType)) {
        // The collected cards can include ones held deeper down, so only those whose direct
        // container is the galaxy are kept. Star systems are left out, which have menus of their
        // own.
        CardList held;
        element->collectContainedCards(held);
        for (Card* card : held)
            if (card->getContainingElement() == element && !isCardOfType(card, kNodeCardType))
                candidates.push_back(card->getElementID());
    } else if (element) {
        CardList held;
        if (auto* card = dynamic_cast<Card*>(element)) {
            card->collectAllCards(held);
            // The clicked card must be among the candidates, and it is put in front when its own
            // collection leaves it out. Card 12 holding 30 and 31 then gives 12, 30, 31.
            if (std::find(held.begin(), held.end(), card) == held.end())
                held.insert(held.begin(), card);
        }
        for (Card* each : held)
            candidates.push_back(each->getElementID());
    }
    return candidates;
}

// Builds the menu from two sources, the actions of the player's own cards at the element and, on
// the galaxy, the game entries. The chosen ID tells which of the two was picked.
void VXGameDataSource::handleRequestedContextMenu(int elementID, const QPoint& point)
{
    if (!mGame) {
        showFallbackMenu(point);
        return;
    }
    // The menu runs its own event loop until it closes, and this object or the game may be gone by
    // then. Hence the guarded pointer, and the second test of mGame after runOnce.
    QPointer<VXGameDataSource> alive(this);
    auto* menu = new HVPopupMenu(mGameScreen, "actionPopup");
    // Maps a row's ID to its card, action and origin, since the menu returns nothing but the ID.
    std::map<int, std::tuple<int, int, int>> rows;
    if (offersCardActions(elementID)) {
        for (int candidateID : popupCandidates(elementID)) {
            auto* card = dynamic_cast<VXCard*>(mGame->getPlayElement(candidateID));
            if (!card || card->getControllerPlayerID() != mMyPlayerID)
                continue;
            VXCard::ActionSources playable, unplayable;
            card->getAvailableActions(playable, unplayable, nullptr);
            std::string name;
            card->getName(name);
            for (const auto& [action, originID] : playable) {
                QString text = QString::fromStdString(action->getText(card));
                if (card->isActionQueued(action->getActionID(), originID))
                    text.prepend(tr("(ACTIVATED) "));
                // The size before insertion plus one numbers the rows 1, 2, 3 across all candidate
                // cards, leaving 0 unused.
                const int rowID = static_cast<int>(rows.size()) + 1;
                menu->insertItem(QStringLiteral("<nobr>%1: %2</nobr>").arg(QString::fromStdString(name), text), rowID,
                                 false, candidateID);
                rows[rowID] = {candidateID, action->getActionID(), originID};
            }
        }
    }
    if (isCardOfType(mGame->getPlayElement(elementID), kGalaxyCardType)) {
        for (const GameEntry& entry : gameEntries()) {
            menu->insertItem(entry.popupText, entry.id);
            // An open question or offer dialog disables every game entry, so a second one cannot
            // be started from here meanwhile. Card actions stay available.
            menu->setItemEnabled(entry.id, entry.enabled && !mPopupDialogOpen);
        }
    }
    // An empty menu never reaches runOnce, so it is deleted here before the fallback builds
    // another.
    if (menu->actions().isEmpty()) {
        delete menu;
        showFallbackMenu(point);
        return;
    }
    const int chosen = HVPopupMenu::runOnce(menu, point);
    if (!alive || !mGame || chosen == -1)
        return;
    if (chosen < kFirstGameEntry) {
        const auto row = rows.find(chosen);
        if (row == rows.end())
            return;
        const auto& [cardID, actionID, originID] = row->second;
        mGame->actionPlayed(mMyPlayerID, cardID, actionID, originID, false, false);
        // Sends the action at once instead of leaving it in the network's buffer. Without a
        // network service there is nothing to flush.
        if (NetworkService* network = NetworkService::instance())
            network->flushSendBuffer();
        return;
    }
    if (chosen != 10007)
        runGameEntry(chosen);
}

// A click beside any element counts as one on the galaxy, which is how the game entries are
// reached from empty ground. Without a galaxy, element ID 1 is asked for instead.
void VXGameDataSource::handleDefaultRequestedContextMenu(const QPoint& point)
{
    const VXCard* galaxy = mGame ? mGame->getGalaxy() : nullptr;
    handleRequestedContextMenu(galaxy ? galaxy->getElementID() : 1, point);
}

// Offers a single way out where the normal menu has no rows. A standalone match gets "Quit Game",
// an observer of a running match "Stop Observing", and a missing, ended or not yet set up match
// "Return To Lobby". A player in a running networked match gets no menu at all.
void VXGameDataSource::showFallbackMenu(const QPoint& point)
{
    int entryID = 10006;
    QString text = tr("Return To Lobby");
    if (mGame && (mGame->isGameOver() || !mGame->isGameSetup() || isStandalone())) {
        if (isStandalone()) {
            // The IDs belong to this menu alone: 10007 quits here but is the save entry in
            // gameEntries. That is why the choice is handled below and must not be passed to
            // runGameEntry.
            entryID = 10007;
            text = tr("Quit Game");
        }
    } else if (mGame) {
        if (!isObserver())
            return;
        text = tr("Stop Observing");
    }
    QPointer<VXGameDataSource> alive(this);
    auto* menu = new HVPopupMenu(mGameScreen, "actionPopup");
    menu->insertItem(text, entryID);
    const int chosen = HVPopupMenu::runOnce(menu, point);
    if (!alive || !mGameScreen)
        return;
    if (chosen == 10006)
        mGameScreen->returnToLobby();
    else if (chosen == 10007)
        mGameScreen->returnToCampaignUI();
}

// The slot comes as a SLOT() string so that one helper can serve different receivers. A null
// receiver or slot, as for "Cancel", gives a button that just closes the dialog.
HVPushButton* VXGameDataSource::addMenuButton(HVGenericDialog* dialog, QWidget* parent, QBoxLayout* layout,
                                              const QString& text, QObject* receiver, const char* slot,
                                              bool enabled)
{
    auto* button = new HVPushButton(parent, "menuButton");
    button->setPixmapName("button_huge");
    button->setText(text);
    // Connected first, so the menu closes before the chosen command opens a dialog of its own. The
    // dialog's deletion on close is deferred, so the button survives to run its second slot.
    connect(button, SIGNAL(clicked()), dialog, SLOT(close()));
    if (enabled && receiver && slot)
        connect(button, SIGNAL(clicked()), receiver, slot);
    layout->addWidget(button);
    button->setEnabled(enabled);
    return button;
}

void VXGameDataSource::handleDisplayMenu()
{
    auto* dialog = new HVGenericDialog(mGameScreen, "menuDialog", Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTabsEnabled(false);
    dialog->setSlimFrame(true);
    dialog->buildFrame();
    auto* content = new QWidget(dialog);
    // A child widget does not paint its Window colour unless this is set, and the black below
    // would not show.
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::black);
    content->setPalette(palette);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    // Matches each entry ID to a slot as runGameEntry does for the popup; the two must be kept in
    // step. An ID without a case leaves the slot null, so its button would do no more than close
    // the menu.
    for (const GameEntry& entry : gameEntries()) {
        QObject* receiver = this;
        const char* slot = nullptr;
        switch (entry.id) {
        case 10002: slot = SLOT(handleConfirmConcede()); break;
        case 10003: slot = SLOT(handleConfirmOfferDraw()); break;
        case 10004: slot = SLOT(handleConfirmOfferAdjourn()); break;
        case 10005:
        case 10006:
            receiver = mGameScreen;
            slot = SLOT(returnToLobby());
            break;
        case 10008: slot = SLOT(handleDisplayScenarioHistory()); break;
        case 10009:
            receiver = mGameScreen;
            slot = SLOT(returnToCampaignUI());
            break;
        default: break;
        }
        addMenuButton(dialog, content, layout, entry.menuText, receiver, slot, entry.enabled);
    }
    addMenuButton(dialog, content, layout, tr("Cancel"), nullptr, nullptr, true);
    dialog->setMainWidget(content);
    if (mGameScreen)
        mGameScreen->centerWidget(dialog, false);
    dialog->show();
}

// First half of a pair: the caller fills in the message and connects the buttons, then hands the
// dialog to showAnswerDialog. Centring comes there, after the content has given the dialog its
// size.
HVGenericDialog* VXGameDataSource::makeAnswerDialog(const QString& title)
{
    auto* dialog = new HVGenericDialog(mGameScreen, nullptr, Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->buildFrame();
    dialog->setDialogTitle(title);
    return dialog;
}

void VXGameDataSource::showAnswerDialog(HVGenericDialog* dialog)
{
    if (mGameScreen)
        mGameScreen->centerWidget(dialog, false);
    dialog->show();
    // Disables the context menu's game entries. Every user of this method must therefore arrange
    // for the flag to be cleared, by closePopup or by the end of the offer.
    mPopupDialogOpen = true;
}

void VXGameDataSource::handleConfirmConcede()
{
    if (!mGame)
        return;
    HVGenericDialog* dialog = makeAnswerDialog(tr("Concede"));
    dialog->setupMessage(tr("Are you sure you want to concede?"), tr("Yes"), tr("No"));
    // The left button is "Yes" here. Its slots run in this order: concede, clear the flag, close.
    // "No" does the last two alone.
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &VXGameDataSource::handleConcede);
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &VXGameDataSource::closePopup);
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), dialog, &QWidget::close);
    connect(dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), this, &VXGameDataSource::closePopup);
    connect(dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), dialog, &QWidget::close);
    showAnswerDialog(dialog);
}

void VXGameDataSource::handleConcede()
{
    if (mGame)
        mGame->concede(mGame->getMyPlayerID());
}

void VXGameDataSource::closePopup()
{
    mPopupDialogOpen = false;
}

// Cancel does not close the dialog by itself. It answers the player's own offer with a refusal,
// and the dialog goes when closePopupDialog is emitted, which also happens when the offer ends in
// another way through handleCancelDraw or handleCancelAdjourn.
void VXGameDataSource::showWaitingDialog(const QString& title, const QString& text,
                                         void (VXGameDataSource::*cancel)())
{
    HVGenericDialog* dialog = makeAnswerDialog(title);
    dialog->setupOneButtonMessage(text, tr("Cancel"));
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), this, cancel);
    connect(this, &VXGameDataSource::closePopupDialog, dialog, &QWidget::close);
    showAnswerDialog(dialog);
}

void VXGameDataSource::handleConfirmOfferDraw()
{
    if (!mGame)
        return;
    const int playerID = mGame->getMyPlayerID();
    // The offer is entered in this side's game first and then broadcast as a command under the
    // same player ID. The waiting dialog comes last, when there is an offer to cancel.
    mGame->offerDraw(playerID);
    auto* command = new GameCommand_OfferDraw(mGame);
    command->setPlayerID(playerID);
    mGame->broadcastCommand(command);
    showWaitingDialog(tr("Draw"), tr("Please wait while your opponent considers your draw offer."),
                      &VXGameDataSource::handleCancelDrawPressed);
}

void VXGameDataSource::handleConfirmOfferAdjourn()
{
    if (!mGame)
        return;
    const int playerID = mGame->getMyPlayerID();
    mGame->offerAdjourn(playerID);
    auto* command = new GameCommand_OfferAdjournment(mGame);
    command->setPlayerID(playerID);
    mGame->broadcastCommand(command);
    showWaitingDialog(tr("Adjourn"), tr("Please wait while your opponent considers your offer to adjourn."),
                      &VXGameDataSource::handleCancelAdjournPressed);
}

void VXGameDataSource::handleDisplayScenarioHistory()
{
    if (!mGame)
        return;
    auto* dialog = new VXPopupHistoryDialog(mGameScreen, nullptr);
    dialog->setGame(mGame);
    dialog->buildFrame();
    if (mGameScreen) {
        mGameScreen->centerWidget(dialog, false);
        connect(dialog, &HVGenericDialog::linkPressed, mGameScreen, &VXGameScreen::handleDialogLinkPressed);
        connect(dialog, &HVGenericDialog::linkReleased, mGameScreen, &VXGameScreen::handleDialogLinkReleased);
    }
    dialog->show();
}

// Brings the player's mobile units in the displayed element's system together in one fleet. It
// picks or creates a target fleet, then moves the other mobile units into it; stationary units
// stay where they are. In a standalone match the controller does the whole job.
void VXGameDataSource::gatherFleetsAtLocation()
{
    if (!mGame || mUIInteractionDisabled || !mGameScreen || !mGameScreen->getElementDisplay())
        return;
    PlayElement* shown = mGame->getPlayElement(mGameScreen->getElementDisplay()->getElement());
    VXCard* location = nullptr;
    if (auto* card = dynamic_cast<VXCard*>(shown))
        location = card->getLocationCard();
    else if (auto* fleet = dynamic_cast<VXFleet*>(shown))
        location = fleet->getLocationCard();
    // The displayed card or fleet may lie somewhere other than a star system, or nowhere; nothing
    // is gathered then.
    if (!location || !location->isCardType(kNodeCardType))
        return;
    if (auto* controller = dynamic_cast<VXMainController*>(mGame)) {
        controller->gatherFleet(mMyPlayerID, kGatherMode, location->getElementID());
        return;
    }
    const VXPlaymatNode* system = getStarSystem(location->getElementID());
    if (!system)
        return;
    IntegerList fleets;
    system->getFleetsOfPlayer(mMyPlayerID, fleets);
    int targetID = 0;
    int mobileUnitID = 0;
    // Stops at the first fleet that is of use. One without a stationary member becomes the target
    // as it stands; one that mixes both kinds supplies a mobile unit to found a new fleet. If
    // fleet 40 holds stationary 5 and ship 6, and fleet 41 holds ship 7, then 6 founds the new
    // fleet when 40 is listed first, but joins 41 when 41 is.
    for (int fleetID : fleets) {
        auto* fleet = dynamic_cast<VXFleet*>(mGame->getPlayElement(fleetID));
        if (!fleet)
            continue;
        if (!fleet->hasStationaryMember()) {
            targetID = fleetID;
            break;
        }
        std::vector<int32_t> units;
        fleet->getEntityIDs(units);
        const auto mobile = std::find_if(units.begin(), units.end(),
                                         [this](int unitID) { return isMobileUnit(mGame, unitID); });
        if (mobile != units.end()) {
            mobileUnitID = *mobile;
            break;
        }
    }
    if (targetID == 0 && mobileUnitID == 0)
        return;
    if (targetID == 0) {
        // The move does not hand back the new fleet's ID, so it is read from the unit's fleet
        // attribute afterwards. A unit that can no longer be found counts as 0.
        mGame->moveEntityToFleet(mMyPlayerID, mobileUnitID, kNewFleet);
        auto* unit = dynamic_cast<Card*>(mGame->getPlayElement(mobileUnitID));
        targetID = unit ? unit->getAttributeValue(kFleetAttributeKey, nullptr) : 0;
        // The game formed no fleet: nothing is moved into "fleet 0".
        if (targetID == 0)
            return;
    }
    // The list dates from before any new fleet was formed, so it holds just the sources and
    // perhaps the target, which is skipped. Each fleet is looked up afresh, as earlier moves may
    // have changed it, and its units are copied before they move.
    for (int fleetID : fleets) {
        auto* fleet = dynamic_cast<VXFleet*>(mGame->getPlayElement(fleetID));
        if (!fleet || fleetID == targetID)
            continue;
        std::vector<int32_t> units;
        fleet->getEntityIDs(units);
        for (int unitID : units)
            if (isMobileUnit(mGame, unitID))
                mGame->moveEntityToFleet(mMyPlayerID, unitID, targetID);
    }
}
