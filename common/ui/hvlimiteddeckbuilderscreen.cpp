/*
 * Narrows the deck builder to the single deck of the current tournament, which it opens from the
 * tournament's own file. Display actions reach it through an event filter on the event sink; they
 * replace the card collection, drive the timer bar or reopen the stored deck. Saving runs in a
 * fixed order: check the deck, write the file, send the deck to the tournament. The ready button
 * goes through that same path and reports its state only after it succeeded. Commands that would
 * lead to other decks are overridden to show an error.
 */
#include "common/ui/hvlimiteddeckbuilderscreen.h"

#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvdeckbuildercontroller.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobby_command/lobbycommand_selecttournamentdeck.h"
#include "common/networking/lobby_command/lobbycommand_setdraftready.h"
#include "common/networking/lobbyservice.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdeckvalidator.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvtimerbar.h"
#include "common/widgets/hvwidgetutils.h"

#include <QHBoxLayout>

#include <memory>

namespace {

// The first four constants are the action types handleAction consumes; other types go on to the
// base class.
constexpr int kCollectionArrived = 54;
constexpr int kTimerStarted = 79;
constexpr int kTimerTick = 80;
constexpr int kTournamentDeckStored = 124;
constexpr int kTournamentFormatKey = 4009;
constexpr int kTournamentDefaultFormat = 1;
// Timer actions name their timer in the first argument; one with another name is consumed without
// touching the bar.
const char* const kDraftTimer = "draftTimer";

// Whether the action's leading arguments are texts (true) and integers
// (false) as listed. The typed reads of an action of another shape would
// assert, and an assertion thrown in the event filter would cross the event
// loop: such an action is logged and consumed without effect, as the draft
// and lobby screens do.
bool hasShape(const DisplayAction& action, std::initializer_list<bool> strings)
{
    // Extra arguments are accepted, missing ones are not, and the count is tested before an
    // argument is read. For the list true, false, false the arguments "draftTimer", 90, 30 fit,
    // while "draftTimer", 90 fail because 2 is less than 3.
    bool shaped = action.getNumArgs() >= strings.size();
    size_t index = 0;
    for (auto isString = strings.begin(); shaped && isString != strings.end(); ++isString) {
        const ValueData& arg = action.getArg(index++);
        shaped = *isString ? arg.isStringValue() : arg.isIntegerValue();
    }
    if (!shaped)
        qWarning("Display action %d of the wrong shape dropped", action.getType());
    return shaped;
}

} // namespace

HVLimitedDeckBuilderScreen::HVLimitedDeckBuilderScreen(QWidget* parent, const char* name)
    : HVDeckBuilderScreen(parent, name)
{
    // The tournament's file may not exist yet, so failing to open it is an ordinary case. The flag
    // is set before buildScreen makes the first attempt.
    mShowOpenErrors = false;
}

void HVLimitedDeckBuilderScreen::buildScreen()
{
    // No deck printer: the build starts with the controller.
    buildDeckBuilder();
    // The bar must be there before the event filter is installed below, since timer actions use
    // mTimerBar without a null test.
    buildBar();
    HVContainerBG* deck = deckPanel();
    deck->setMinimumHeight(200);
    deck->hideHelpButton();
    deck->setTitleText(tr("None loaded"));
    disconnect(deckTable(), &HVContainer::defaultRequestedContextMenu, this,
               &HVDeckBuilderScreen::createDefaultDeckContextMenu);
    if (HVDBCardDataSource* collection = controller()->currentCollectionSource())
        collection->setApplyOwnershipFilter(false);
    // Qt drops the filter by itself when this screen is destroyed, so it needs no removal.
    if (sEventSink)
        sEventSink->installEventFilter(this);
    mFilterPanel->resetFilterState();
    openTournamentDeck();
}

void HVLimitedDeckBuilderScreen::buildBar()
{
    auto* bar = new QWidget(collectionPanel());
    bar->setObjectName("barWidget");
    QPixmap background;
    HVPaintUtils::getPixmap("buttonbar", 1, background, this);
    HVWidgetUtils::setBackgroundPixmap(bar, background);
    bar->setFixedHeight(35);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    mReadyButton = new HVPushButton(bar, "readyButton");
    mReadyButton->setPixmapName("button_lg");
    mReadyButton->setText(tr("Save Deck"));
    // A checkable button toggles before it emits clicked, so readyButtonPressed already sees the
    // new state.
    mReadyButton->setCheckable(true);
    HVWidgetUtils::setBackgroundPixmap(mReadyButton, background);
    row->addWidget(mReadyButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    connect(mReadyButton, &QPushButton::clicked, this, &HVLimitedDeckBuilderScreen::readyButtonPressed);
    mTimerBar = new HVTimerBar(bar, "timerBar");
    mTimerBar->setFixedHeight(21);
    mTimerBar->setMinimumWidth(400);
    HVWidgetUtils::setBackgroundPixmap(mTimerBar, background);
    // The stretch of 1 against the button's 0 gives the timer the rest of the row.
    row->addWidget(mTimerBar, 1, Qt::AlignVCenter);
    collectionPanel()->insertWidget(bar, true);
}

QString HVLimitedDeckBuilderScreen::currentDeckID() const
{
    // Tournament 57 gives "t57", the id under which saveDeck makes the deck.
    return QString("t%1").arg(ClientApplication::instance()->getTournamentID());
}

void HVLimitedDeckBuilderScreen::openTournamentDeck()
{
    const int32_t tournament = ClientApplication::instance()->getTournamentID();
    const QString path = QString::fromStdString(DeckDB::tournamentDeckPath(tournament));
    performOpenDeck(path);
    // The tournament's deck is saved to its own file, there yet or not.
    setDeckPath(path);
}

bool HVLimitedDeckBuilderScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The type test is what makes the cast valid. Returning true ends the event here; an action
    // that is not handled goes to the base class.
    if (event->type() == HVDisplayActionEvent::kType)
        if (const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction())
            if (handleAction(*action))
                return true;
    return HVDeckBuilderScreen::eventFilter(watched, event);
}

bool HVLimitedDeckBuilderScreen::handleAction(const DisplayAction& action)
{
    switch (action.getType()) {
    case kCollectionArrived:
        if (hasShape(action, {true})) {
            // The old deck goes first and the tournament's deck is opened last, so that it is
            // loaded with the new cards in place.
            clearDeck();
            if (HVDBCardDataSource* collection = controller()->currentCollectionSource()) {
                collection->setData(QString::fromStdString(action.getArg(0).getValueAsString()));
                collection->showCollectionCards();
                collection->updateAllElements();
            }
            openTournamentDeck();
        }
        return true;
    case kTimerStarted:
        // The shape test must stand first: the typed reads after it rely on it.
        if (hasShape(action, {true, false}) && action.getArg(0).getValueAsString() == kDraftTimer)
            mTimerBar->setMaxTime(action.getArg(1).getValueAsInteger());
        return true;
    case kTimerTick:
        if (hasShape(action, {true, false, false}) && action.getArg(0).getValueAsString() == kDraftTimer) {
            // A maximum of 0 means no length has been set yet, for instance when the screen opened
            // after the timer started; the length then comes from the application.
            if (mTimerBar->maxTime() == 0)
                mTimerBar->setMaxTime(ClientApplication::instance()->getTournamentTimerSeconds());
            // With "draftTimer", 90, 30 the bar is set to 30; the middle argument is only checked
            // for its type.
            mTimerBar->setCurTime(action.getArg(2).getValueAsInteger());
            mTimerBar->repaint();
        }
        return true;
    case kTournamentDeckStored:
        // Reopening only while the deck is empty keeps cards the user has already placed from
        // being replaced by the stored deck.
        if (!controller()->hasDeckCards())
            openTournamentDeck();
        return true;
    default:
        return false;
    }
}

void HVLimitedDeckBuilderScreen::notImplemented(const QString& feature)
{
    // The overrides that follow share this message, with their own label put in for %1: "New Deck"
    // gives "New Deck may not be used in the limited deck builder." Without a main window nothing
    // is shown.
    if (sMainWindow)
        sMainWindow->showError(tr("%1 may not be used in the limited deck builder.").arg(feature));
}

void HVLimitedDeckBuilderScreen::createNewDeck()
{
    notImplemented(tr("New Deck"));
}

void HVLimitedDeckBuilderScreen::openDeck()
{
    notImplemented(tr("Open Deck"));
}

void HVLimitedDeckBuilderScreen::openCollection()
{
    notImplemented(tr("Open Collection"));
}

bool HVLimitedDeckBuilderScreen::saveAsDeck()
{
    notImplemented(tr("Save As"));
    // False tells the caller that nothing was saved.
    return false;
}

void HVLimitedDeckBuilderScreen::deleteDeck()
{
    notImplemented(tr("Delete Deck"));
}

void HVLimitedDeckBuilderScreen::importExportDeck()
{
    notImplemented(tr("Import/Export"));
}

void HVLimitedDeckBuilderScreen::openOnlineDeck()
{
    notImplemented(tr("Open Online Deck"));
}

void HVLimitedDeckBuilderScreen::saveOnlineDeck()
{
    notImplemented(tr("Save As Online Deck"));
}

int HVLimitedDeckBuilderScreen::tournamentPlayFormat() const
{
    const Lobby* lobby = LobbyService::instance()->getLobby(ClientApplication::instance()->getTournamentLobbyID());
    ValueData value;
    // A missing lobby, a missing property and a value of another type all fall back to the default
    // format, 1.
    if (!lobby || !lobby->getProperty(1, kTournamentFormatKey, value) || !value.isIntegerValue())
        return kTournamentDefaultFormat;
    return value.getValueAsInteger();
}

bool HVLimitedDeckBuilderScreen::saveDeck()
{
    // This one deck object is both checked and sent, and it is freed on every way out. checkDeck
    // shows the user why it refuses, so no message is added here.
    std::unique_ptr<Deck> deck(makeDeck(currentDeckID()));
    if (!deck || !checkDeck(deck.get(), tournamentPlayFormat()))
        return false;
    // Nothing goes to the tournament unless the file was written.
    if (!HVDeckBuilderScreen::saveDeck())
        return false;
    ClientApplication* application = ClientApplication::instance();
    LobbyCommand_SelectTournamentDeck command;
    // The command gets a bare pointer, so the deck must outlive the call to sendCommand; it does,
    // as it is released only at the end of this method.
    command.setDeck(deck.get());
    command.setTournamentID(application->getTournamentID());
    command.setGroupID(application->getTournamentLobbyID());
    application->sendCommand(&command);
    return true;
}

bool HVLimitedDeckBuilderScreen::checkDeck(Deck* deck, int playFormat)
{
    HVDBCardDataSource* collection = controller()->currentCollectionSource();
    // The validator below is given the collection's data, so no verdict is possible until that has
    // arrived.
    if (!collection || !collection->getCollection()) {
        if (sMainWindow)
            sMainWindow->showError(tr("Your collection has not been loaded yet."));
        return false;
    }
    auto* dialog = new HVGenericDialog(this, "validationDialog", Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDialogTitle(tr("Validation"));
    // The main widget and the panel used below are null until the frame is built.
    dialog->buildFrame();
    // The validator is created inside the dialog before the verdict is known, so that a failed
    // check can be shown with the same widget.
    auto* validator = new HVDeckValidator(dialog->mainWidget(), "deckValidation");
    validator->build();
    const bool legal = validator->validateFormat(deck, playFormat, true, collection->getData().toString());
    validator->showFormatCategory(playFormat);
    if (legal) {
        // The dialog was never shown, so it will not be closed and deleted on close; it has to be
        // deleted explicitly, and the validator goes with it as its child.
        dialog->deleteLater();
        return true;
    }
    validator->setContainerBG(dialog->containerBG());
    dialog->setupOkDialog(validator);
    centerWidget(dialog, false);
    // show returns at once, so the caller gets its false while the box is still open; closing the
    // box deletes it.
    dialog->show();
    return false;
}

void HVLimitedDeckBuilderScreen::readyButtonPressed()
{
    if (!saveDeck()) {
        // The click has already checked the button, so a failed save must take that back, or it
        // would show a readiness that was never sent. setChecked does not emit clicked, so this
        // slot is not entered again.
        mReadyButton->setChecked(false);
        return;
    }
    ClientApplication* application = ClientApplication::instance();
    LobbyCommand_SetDraftReady ready;
    ready.setAccountID(HVSettings::getAccountID());
    ready.setTournamentID(application->getTournamentID());
    ready.setGroupID(lobbyID());
    // The first successful click checks the button and sends 1, the next unchecks it and sends 0;
    // the deck is saved and sent both times.
    ready.setReady(mReadyButton->isChecked() ? 1 : 0);
    application->sendCommand(&ready);
    auto* saved = new HVGenericDialog(this, "deckSavedDialog", Qt::Window | Qt::FramelessWindowHint);
    saved->setAttribute(Qt::WA_DeleteOnClose);
    saved->setDialogTitle(tr("Deck Saved"));
    saved->buildFrame();
    saved->setupOkMessage(tr("Your deck has been successfully saved and sent to the server --  you may now leave the "
                             "deckbuilder. You may also return to the deckbuilder at any time between games and "
                             "change your deck. Be sure to save your deck each time you make changes to it."));
    centerWidget(saved, false);
    saved->show();
}

#include "moc_hvlimiteddeckbuilderscreen.cpp"
