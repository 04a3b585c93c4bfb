/*
 * Runs the screen on which a player drafts cards in a tournament: a pool shown as table or canvas,
 * a bar with ready button and timer, a column with card preview, passing order and boosters, and a
 * chat. Building goes top down, as later steps use the members set by earlier ones. Clicks go out
 * as lobby commands through the client application, while news comes back as display actions
 * caught by an event filter, checked for shape and then applied to the widgets. The round number
 * ties both directions together: it decides whether a click counts as a pick, when the ready
 * button goes and when the deck builder takes over.
 */
#include "common/ui/hvdraftscreen.h"

#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvstyle.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobby_command/lobbycommand_concede.h"
#include "common/networking/lobby_command/lobbycommand_selectcard.h"
#include "common/networking/lobby_command/lobbycommand_setdraftready.h"
#include "common/networking/lobbyservice.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/collectionitem.h"
#include "common/sort/sortcriteria.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdraftboosters.h"
#include "common/widgets/hvdraftorder.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvmozpanel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvtimerbar.h"
#include "common/widgets/hvwidgetutils.h"

#include <QBoxLayout>
#include <QSplitter>

namespace {

// Timer actions carry a timer name as first argument; those with a different name are consumed
// without touching the bar.
constexpr char kDraftTimerName[] = "draftTimer";
constexpr int kMozCompactHeight = 225;
// Used both for the fixed height of the bar and for the height of its tiled background, so the two
// have to stay equal.
constexpr int kBarHeight = 35;
// The pool's order: rarity, set, card number.
constexpr int32_t kPoolSortKeys[] = {76, 73, 74};
// Booster scales for the normal and the minor compact window; in full compact mode the boosters
// are hidden instead.
constexpr float kBoosterScale = 0.3f;
constexpr float kMinorCompactBoosterScale = 0.2f;

// Converts the store's standard string id to the QString the data source takes.
QString poolCollectionID(int tournamentId)
{
    return QString::fromStdString(CollectionDB::limitedCollectionID(tournamentId));
}

} // namespace

HVDraftScreen::HVDraftScreen(QWidget* parent, const char* name, int lobbyId, Qt::WindowFlags flags)
    : HVScreen(parent, name, flags), mLobbyID(lobbyId)
{
}

int HVDraftScreen::tournamentID()
{
    return ClientApplication::instance()->getTournamentID();
}

void HVDraftScreen::setupCanvas()
{
    mPoolCanvas->setSpacing(QPoint(3, 5));
    mPoolCanvas->setMargin(QPoint(3, 8));
}

// Only 1 and 3 have their own scale. Size 2 and every unexpected stored value, say 7, give 0.33,
// so a bad preference still yields a usable card size.
float HVDraftScreen::scaleForCardSize(int cardSize) const
{
    switch (cardSize) {
    case 1: return 0.22f;
    case 3: return 0.5f;
    default: return 0.33f;
    }
}

void HVDraftScreen::createDraftOrder(QWidget* parent)
{
    mDraftOrder = new HVDraftOrder(parent, "draftOrder");
    mDraftOrder->setupTable();
}

void HVDraftScreen::setupPassingOrderLabel(HVLabel* label)
{
    label->setFontSize(18);
}

void HVDraftScreen::setupFrameBox(HVFrameBox* box)
{
    box->loadPixmap("parchment", HVPixmapFactory::kSkinImage);
}

// Order matters here: the card scale is read before the pool canvas uses it, and the draft panel
// exists before the pool and the bar are put into it. The outer layout has no margins so that the
// navigation tab bar sits at the screen's edge, while the inner one keeps 10 pixels around the
// content.
void HVDraftScreen::buildScreen()
{
    const int cardSize = HVSettings::instance()->readAccountNumEntry("/prefs/deckCardSize", defaultCardSize());
    mCardScale = scaleForCardSize(cardSize);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* inner = new QHBoxLayout;
    inner->setContentsMargins(10, 10, 10, 10);
    inner->setSpacing(10);
    outer->addLayout(inner);
    buildLeftColumn(inner);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setOpaqueResize(true);
    splitter->setHandleWidth(5);
    inner->addWidget(splitter, 1);
    mDraftPanel = new HVContainerBG(splitter, "draftContainerBG", false);
    mDraftPanel->setPanelTitle(tr("Draft"));
    mDraftPanel->setMinimumHeight(400);
    mDraftPanel->build();
    // A widget created with the splitter as parent becomes its next pane, so the draft panel is
    // pane 0 and the chat frame, built later, is pane 1. Building them in another order would
    // apply the collapse settings to the wrong pane.
    splitter->setCollapsible(0, false);
    buildPool();
    buildBar();
    buildChat(splitter);

    if (sMainWindow)
        connect(this, &HVDraftScreen::updateMOZ, sMainWindow, &HVMainWindow::updateMOZ);
    addToHistory();
    createNavTabBar(outer, 0);
    createTournamentMonitor();
    applyStyle();
    mPoolDataSource->updateAllElements();
    // Installed only after all widgets exist, because the handler uses the pool source, timer bar,
    // boosters and passing order without null checks.
    if (sEventSink)
        sEventSink->installEventFilter(this);
    if (sMainWindow) {
        connect(sMainWindow, &HVMainWindow::compactModeChanged, this, &HVDraftScreen::handleCompactModeChange);
        connect(sMainWindow, &HVMainWindow::minorCompactModeChanged, this,
                &HVDraftScreen::handleMinorCompactModeChange);
    }
}

// Stacks preview, passing order and boosters in one frame. The trailing stretch takes up spare
// height, so the widgets stay together at the top.
void HVDraftScreen::buildLeftColumn(QHBoxLayout* layout)
{
    auto* frame = new HVFrameBox(this, "draftFrame", "trim");
    frame->setDrawJunctions(true);
    setupFrameBox(frame);
    layout->addWidget(frame, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    mMozDataSource = new HVDBCardDataSource(this);
    mMozDataSource->setOwnerScreen(this);
    setupMozDataSource(mMozDataSource);
    mMozPanel = new HVMozPanel(frame, "mozPanel");
    mMozPanel->setDataSource(mMozDataSource);
    mMozPanel->setCompactHeight(kMozCompactHeight);
    column->addWidget(mMozPanel, 0, Qt::AlignTop);
    column->addSpacing(16);
    auto* passing = new HVLabel(frame, "passingOrder");
    passing->setText(tr("Passing Order:"));
    setupPassingOrderLabel(passing);
    column->addWidget(passing);
    frame->addJunction(mMozPanel, passing);
    // Sets mDraftOrder, so it has to run before the next line adds that member to the column.
    createDraftOrder(frame);
    column->addWidget(mDraftOrder);
    connect(frame, &HVFrameBox::resized, mDraftOrder, &HVDraftOrder::handleResize);
    connect(this, &HVScreen::resized, frame, &HVFrameBox::handleResize);
    mDraftBoosters = new HVDraftBoosters(frame, "draftBoosters");
    column->addWidget(mDraftBoosters);
    column->addStretch();
}

// Table and canvas share one data source, so a new collection, a changed mark or the sort order
// has to be set only once for both views. The stack holds the table as page 0 and the canvas as
// page 1, and opens on the canvas.
void HVDraftScreen::buildPool()
{
    mPoolDataSource = new HVDBCardDataSource(this);
    mPoolDataSource->setOwnerScreen(this);
    mPoolDataSource->setShowQuantity(true);
    mPoolDataSource->setMaskZeroQuantity(true);
    mPoolDataSource->setLoadFromFile(false);
    setupPoolDataSource(mPoolDataSource);
    mPoolDataSource->setData(poolCollectionID(tournamentID()));
    mPoolTable = new HVTableContainer(this);
    mPoolTable->setDataSource(mPoolDataSource);
    mDraftPanel->addWidgetToStack(mPoolTable, 0);
    mPoolCanvas = new HVCanvasContainer(this);
    mPoolCanvas->buildCanvas();
    mPoolCanvas->setDataSource(mPoolDataSource);
    mPoolCanvas->setBackground("parchment", HVPixmapFactory::kSkinImage);
    mPoolCanvas->setScale(mCardScale);
    mPoolCanvas->setLayoutStrategy(1);
    setupCanvas();
    mPoolCanvas->setHScrollBarMode(1);
    mPoolCanvas->rebuild();
    mDraftPanel->addWidgetToStack(mPoolCanvas, 1);
    mDraftPanel->setActiveWidgetInStack(1);
    // Criteria are added in array order, so the first key ranks highest and the later ones only
    // break ties.
    for (int32_t key : kPoolSortKeys) {
        auto* criterion = new SortCriteria;
        criterion->setPropertyKey(key);
        criterion->setDirection(1);
        mPoolDataSource->addSortCriterion(criterion);
    }
    connect(mPoolDataSource, &HVDataSource::summaryTextChanged, mDraftPanel, &HVContainerBG::setTitleText);
    // In the table one selection both updates the preview and picks the card. On the canvas the
    // two are separate: focus updates the preview, and selection picks.
    connect(mPoolTable, qOverload<int>(&HVContainer::elementSelected), this, &HVDraftScreen::updateMOZFromCollection);
    connect(mPoolTable, qOverload<int>(&HVContainer::elementSelected), this, &HVDraftScreen::elementSelected);
    connect(mPoolCanvas, &HVContainer::elementFocused, this, &HVDraftScreen::updateMOZFromCollection);
    connect(mPoolCanvas, qOverload<int>(&HVContainer::elementSelected), this, &HVDraftScreen::elementSelected);
}

// The ready button is made only while no draft is under way, so mReadyButton can stay unset and
// its users test it first. For example, an integer property of 1 leaves the button out, while 0 or
// a string value creates it.
void HVDraftScreen::buildBar()
{
    auto* bar = new QWidget(mDraftPanel);
    bar->setObjectName("barWidget");
    QPixmap piece;
    HVPaintUtils::getPixmap("buttonbar", HVPixmapFactory::kSkinImage, piece, this);
    QPixmap background;
    HVPaintUtils::tilePixmap(piece, background, 64, kBarHeight);
    HVWidgetUtils::setBackgroundPixmap(bar, background);
    bar->setAutoFillBackground(true);
    bar->setFixedHeight(kBarHeight);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    const Lobby* lobby = LobbyService::instance()->getLobby(mLobbyID);
    // An absent or non-integer property reads 0: no draft under way.
    ValueData noReady;
    const bool draftUnderWay = lobby && lobby->getProperty(1, kNoReadyKey, noReady) && noReady.isIntegerValue() &&
                               noReady.getValueAsInteger() != 0;
    if (!draftUnderWay) {
        mReadyButton = new HVPushButton(bar, "readyButton");
        mReadyButton->setPixmapName("button_lg");
        mReadyButton->setText(tr("Ready"));
        mReadyButton->setCheckable(true);
        layout->addWidget(mReadyButton, 0, Qt::AlignVCenter);
        connect(mReadyButton, &QAbstractButton::clicked, this, &HVDraftScreen::readyButtonPressed);
    }
    mTimerBar = new HVTimerBar(bar, "timerBar");
    mTimerBar->applyStyleHeight();
    layout->addWidget(mTimerBar, 1, Qt::AlignVCenter);
    layout->addSpacing(5);
    mDraftPanel->insertWidget(bar, true);
}

void HVDraftScreen::buildChat(QWidget* splitter)
{
    auto* frame = new HVFrameBox(splitter, "chatFrame", "trim");
    setupFrameBox(frame);
    static_cast<QSplitter*>(splitter)->setCollapsible(1, false);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(16, 16, 16, 16);
    connect(this, &HVScreen::resized, frame, &HVFrameBox::handleResize);
    mChatPanel = new HVChatPanel(frame, "chatPanel", mLobbyID);
    mChatPanel->buildPanel();
    mChatPanel->setFocus();
    layout->addWidget(mChatPanel);
}

// Sends -1 as the archetype when the element has no card, so the preview is told about that case
// too.
void HVDraftScreen::updateMOZFromCollection(int elementId)
{
    HVCardRep* rep = mPoolDataSource->getRepForElement(elementId);
    emit updateMOZ(rep ? rep->getArchetypeID() : -1);
}

// The button is checkable and Qt switches its state before emitting clicked, so the state read
// here is the new one: the first press sends 1, the next sends 0.
void HVDraftScreen::readyButtonPressed()
{
    LobbyCommand_SetDraftReady ready;
    ready.setAccountID(HVSettings::getAccountID());
    ready.setTournamentID(tournamentID());
    ready.setGroupID(mLobbyID);
    ready.setReady(mReadyButton && mReadyButton->isChecked() ? 1 : 0);
    ClientApplication::instance()->sendCommand(&ready);
}

// Does nothing for an element without a card, so callers may pass an id that no longer exists. The
// data source has to be told of the change after the mark is set.
void HVDraftScreen::setHighlight(int elementId, bool on)
{
    if (HVCardRep* rep = mPoolDataSource->getRepForElement(elementId)) {
        rep->setMark(on ? 1 : 0);
        mPoolDataSource->updateElement(elementId, 4084);
    }
}

// Returns the instance number of the last copy in the item's list, so instances 12 and 40 give 40.
// A result of 0 means there is no pool, no such card or no copy, and the caller treats it as a
// failure.
int HVDraftScreen::lastInstanceNumber(int archetypeId)
{
    CollectionDB* store = CollectionDB::instance();
    CollectionData* pool = store->getCollection(CollectionDB::limitedCollectionID(tournamentID()));
    if (!pool)
        return 0;
    const CollectionItem* item = pool->getItem(archetypeId);
    // The number is copied out before the collection is released, because the item is reached
    // through that collection and must not be used afterwards.
    const int instance = item && !item->getInstances().empty() ? item->getInstances().back().getInstanceNumber() : 0;
    store->releaseCollection(pool);
    return instance;
}

// Turns a click into a pick, but only in rounds 1 to kLastPickRound; outside them neither
// highlight nor selection changes. Selecting the same element again sends the command again.
void HVDraftScreen::elementSelected(int elementId)
{
    if (mRound < 1 || mRound > kLastPickRound)
        return;
    // The old mark is cleared before the member is overwritten, as the member is the only record
    // of which element carries it.
    setHighlight(mSelectedElement, false);
    mSelectedElement = elementId;
    HVCardRep* rep = mPoolDataSource->getRepForElement(elementId);
    if (!rep)
        return;
    setHighlight(elementId, true);
    const int archetypeId = rep->getArchetypeID();
    const int instance = lastInstanceNumber(archetypeId);
    if (instance == 0) {
        qWarning("couldn't get instanceID for arch: %d", archetypeId);
        return;
    }
    LobbyCommand_SelectCard pick;
    pick.setAccountID(HVSettings::getAccountID());
    pick.setTournamentID(tournamentID());
    pick.setGroupID(mLobbyID);
    pick.setPickedCard(archetypeId, instance);
    ClientApplication::instance()->sendCommand(&pick);
}

// Not a plain query: agreeing to leave also concedes the tournament and resets the client's
// tournament info. Call it only when the screen is really about to be left.
bool HVDraftScreen::canLeave()
{
    auto* question = new HVGenericDialog(this, "leaveDraftDialog", Qt::Window | Qt::FramelessWindowHint);
    // The dialog deletes itself once closed, so only the returned number may be used after exec.
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->buildFrame();
    question->setModal(true);
    question->setDialogTitle(tr("Warning"));
    question->setupMessage(tr("Leaving the draft screen will drop you from the tournament. Would you like to drop "
                              "from this tournament?"),
                           tr("No"), tr("Yes"));
    centerWidget(question, false);
    // "No" and a refused loop stay; "Yes" and a question closed without an
    // answer drop the player.
    const int answer = question->exec();
    if (answer == 1 || answer == -1)
        return false;
    ClientApplication* application = ClientApplication::instance();
    application->setLeaveConfirmed(true);
    LobbyCommand_Concede concede;
    concede.setAccountID(HVSettings::getAccountID());
    application->sendCommand(&concede);
    application->setTournamentInfo(0, 0, -1, 0);
    return true;
}

void HVDraftScreen::handleCompactModeChange()
{
    layOutBoosters();
}

void HVDraftScreen::handleMinorCompactModeChange()
{
    layOutBoosters();
}

// Full compact mode is tested first and wins over minor compact mode. Otherwise the scale is set
// before showing, 0.2 in minor compact mode and 0.3 in the normal one.
void HVDraftScreen::layOutBoosters()
{
    if (!mDraftBoosters || !sMainWindow)
        return;
    if (sMainWindow->isCompactMode()) {
        mDraftBoosters->hide();
        return;
    }
    mDraftBoosters->setScale(sMainWindow->isMinorCompactMode() ? kMinorCompactBoosterScale : kBoosterScale);
    mDraftBoosters->show();
}

// Checks argument count and types up front, so that handleDisplayAction can read arguments by
// position without testing them. A type handled there needs a matching case here, since unknown
// types are refused.
bool HVDraftScreen::isWellShaped(const DisplayAction& action)
{
    switch (action.getType()) {
    case kCollectionAction:
        return hasArgTypes(action, {kStringTypeID});
    case kTimerTotalAction:
        return hasArgTypes(action, {kStringTypeID, kIntegerTypeID});
    case kTimerTickAction:
        return hasArgTypes(action, {kStringTypeID, kIntegerTypeID, kIntegerTypeID});
    case kBoostersAction:
        // Any number of integers will do, including none, which later sets an empty booster list.
        for (size_t index = 0; action.hasArg(index); ++index)
            if (!action.getArg(index).isIntegerValue())
                return false;
        return true;
    case kRoundAction:
        return hasArgTypes(action, {kIntegerTypeID, kStringTypeID});
    case kPassingOrderAction:
        return hasArgTypes(action, {kIntegerListTypeID});
    default:
        return false;
    }
}

// Takes the six draft actions out of the event stream and leaves all other events to the base
// class. A draft action of the wrong shape is logged and still reported as handled, so it goes no
// further.
bool HVDraftScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != HVDisplayActionEvent::kType)
        return HVScreen::eventFilter(watched, event);
    const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction();
    if (!action)
        return HVScreen::eventFilter(watched, event);
    switch (action->getType()) {
    case kCollectionAction:
    case kTimerTotalAction:
    case kTimerTickAction:
    case kBoostersAction:
    case kRoundAction:
    case kPassingOrderAction:
        if (isWellShaped(*action))
            handleDisplayAction(*action);
        else
            qWarning("Display action %d of the wrong shape dropped", action->getType());
        return true;
    default:
        return HVScreen::eventFilter(watched, event);
    }
}

// Expects an action that has passed isWellShaped. The default branch serves the passing order, the
// one remaining type that eventFilter lets through.
void HVDraftScreen::handleDisplayAction(const DisplayAction& action)
{
    switch (action.getType()) {
    case kCollectionAction:
        // The remembered element belongs to the old collection, so it is forgotten before the new
        // data arrives.
        mSelectedElement = 0;
        mPoolDataSource->setData(argText(action, 0));
        mPoolDataSource->updateAllElements();
        break;
    case kTimerTotalAction:
        if (argText(action, 0) == kDraftTimerName)
            mTimerBar->setMaxTime(argInt(action, 1));
        break;
    case kTimerTickAction:
        if (argText(action, 0) == kDraftTimerName) {
            // The current time is the third argument; the second is checked for its type but not
            // used here.
            mTimerBar->setCurTime(argInt(action, 2));
            mTimerBar->repaint();
        }
        break;
    case kBoostersAction: {
        QList<int> boosters;
        for (size_t index = 0; action.hasArg(index); ++index)
            boosters.append(argInt(action, index));
        mDraftBoosters->setBoosters(boosters);
        break;
    }
    case kRoundAction:
        changeRound(argInt(action, 0), argText(action, 1));
        break;
    default: {
        QList<int> order;
        for (int32_t account : argList(action, 0))
            order.append(account);
        mDraftOrder->setPassingOrder(order);
        break;
    }
    }
}

// The start of the draft is recognised by comparing the old round with the new one, so this test
// has to come before mRound is assigned. Going from 0 to 1 hides the ready button and clears the
// selection; going from 1 to 2 does neither.
void HVDraftScreen::changeRound(int round, const QString& direction)
{
    if (mRound == 0 && round != 0) {
        if (mReadyButton)
            mReadyButton->hide();
        mSelectedElement = 0;
    }
    mRound = round;
    // Any text other than "clockwise", even an empty one, counts as direction 2.
    mDraftOrder->setDirection(direction == "clockwise" ? 1 : 2);
    // Pick rounds go to the booster display and the deck building round opens the limited deck
    // builder for the same lobby. Any other number, such as 0, changes only the stored round and
    // the direction.
    if (mRound >= 1 && mRound <= kLastPickRound)
        mDraftBoosters->setRound(mRound);
    else if (mRound == kDeckBuildingRound)
        HVChangeScreenEvent::send(kLimitedDeckBuilderScreen, mLobbyID);
}

#include "moc_hvdraftscreen.cpp"
