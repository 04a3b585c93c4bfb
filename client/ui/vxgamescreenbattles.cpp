/*
 * Swaps the play area between the board and a second page, which is a battle view or a vote, and
 * puts short-lived items on the board: the word that announces a battle and cards shown for a
 * time. Signals from the game data source drive it. A battle or vote start builds its page, keeps
 * it in a member and shows it; the matching end clears the member, schedules the page for deletion
 * and brings the board back. A non-null member therefore means that such a page is up, and a
 * second start is refused while it lasts.
 */
#include "client/ui/vxgamescreen.h"

#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymattext.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/game/card.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "rules/game/vxgame.h"

#include <QApplication>
#include <QStackedWidget>

#include <functional>

namespace {

// The board is expected at index 0: the board's own handlers take any other current index to mean
// that a second page covers it.
constexpr int kSecondPage = 1;

// Whether the assertions hold; a failed one is logged with its expression,
// so that its exception never crosses the event loop.
bool viewAssertionsHold(const std::function<void()>& assertions)
{
    try {
        assertions();
    } catch (Exception* thrown) {
        // The exception is thrown as a pointer, so this handler owns it: the expression is read
        // first, then the object deleted. Anything thrown that is not an Exception pointer passes
        // through.
        qWarning("%s", thrown->getExpression().c_str());
        delete thrown;
        return false;
    }
    return true;
}

QString battleBackground(const VXPlaymatNode* system)
{
    // A missing system counts as type 0, which matches neither case below and so gets the plain
    // star background.
    const int type = system ? system->getSystemType() : 0;
    if (type == 20006)
        return QStringLiteral("asteroids_bg");
    if (type == 20007)
        return QStringLiteral("nebula_bg");
    return QStringLiteral("tile_stars2");
}

// A unit's states are listed by the card that explains them.
bool isUnitStateID(int elementID)
{
    return elementID == VXPlaymatEntity::kAlertRelatedID || elementID == VXPlaymatEntity::kPoweringUpRelatedID
           || elementID == VXPlaymatEntity::kDisruptedRelatedID;
}

// The row text of a related element; empty for an id the match and the card
// definitions do not know.
QString relatedElementName(Game* game, int elementID)
{
    // State ids are looked up among the archetypes and not in the match, so they have a name even
    // when game is null.
    if (isUnitStateID(elementID)) {
        const Archetype* archetype = ArchetypeDB::instance().getArchetype(elementID);
        return archetype ? QString::fromStdString(archetype->getDisplayName(true)) : QString();
    }
    // The cast also turns away a play element that is not a card. Such an id gives an empty name,
    // and the context menu leaves it out.
    auto* card = game ? dynamic_cast<Card*>(game->getPlayElement(elementID)) : nullptr;
    if (!card)
        return QString();
    std::string name;
    return QString::fromStdString(card->getName(name));
}

} // namespace

// Unique connections let this run again on the same data source without a handler being called
// twice for one signal. Qt compares only member functions for this, so a lambda here would lose
// that protection.
void VXGameScreen::connectBattlesAndVotes()
{
    VXGameDataSource* source = mGameDataSource;
    connect(source, &VXGameDataSource::battlePreStarted, this, &VXGameScreen::handleBattlePreStarted,
            Qt::UniqueConnection);
    connect(source, &VXGameDataSource::battleStarted, this, &VXGameScreen::handleBattleStarted, Qt::UniqueConnection);
    connect(source, &VXGameDataSource::battleEnded, this, &VXGameScreen::handleBattleEnded, Qt::UniqueConnection);
    connect(source, &VXGameDataSource::votingStarted, this, &VXGameScreen::handleVotingStarted, Qt::UniqueConnection);
    connect(source, &VXGameDataSource::votingEnded, this, &VXGameScreen::handleVotingEnded, Qt::UniqueConnection);
    connect(source, &VXGameDataSource::votingLocked, this, &VXGameScreen::handleVotingLocked, Qt::UniqueConnection);
    connect(source, &VXGameDataSource::displayCardAndWait, this, &VXGameScreen::handleDisplayCardAndWait,
            Qt::UniqueConnection);
}

void VXGameScreen::handleBattlePreStarted(int systemID)
{
    VXPlaymatNode* system = mGameDataSource ? mGameDataSource->getStarSystem(systemID) : nullptr;
    if (!system || !mGameCanvas)
        return;
    mGameDataSource->centerOnElement(systemID);
    // The object name is how handleBattleEnded finds the word again among the data source's direct
    // children. Changing the name or the parent here means changing that search too.
    auto* text = new VXPlaymatText(mGameDataSource, "battleText");
    text->setContainer(mGameCanvas);
    text->attachToCanvas(mGameDataSource);
    text->setText(tr("Combat"));
    text->setPointSize(16);
    text->setColor(Qt::red);
    text->setFlags(68);
    text->setDeleteWhenDone(true);
    // Measured after the text and point size are set, because the size decides the placing: a word
    // 80 wide over a system at x 500 starts at x 460, which centres it, 60 above the system's
    // position.
    const QSize size = text->measureText();
    const QPoint at = system->getPosition();
    text->setSize(size);
    text->setPosition(QPoint(at.x() - size.width() / 2, at.y() - 60));
    text->layoutSprites();
    const float times[] = {0.0f, 0.4f, 0.8f, 1.2f, 1.6f, 1.8f};
    // Even keys are red and odd ones white, so the word flashes red at 0, 0.8 and 1.6 s and white
    // at 0.4, 1.2 and 1.8 s.
    for (int i = 0; i < 6; ++i)
        text->addColorKey(times[i], i % 2 == 0 ? QColor(Qt::red) : QColor(Qt::white));
}

void VXGameScreen::showSecondPage(QWidget* page)
{
    // A drag on the board may have set an override cursor for the whole application. The page
    // change interrupts that drag, so the cursor is given back here; without a drag the override
    // belongs to someone else and stays.
    if (QApplication::overrideCursor() && mGameCanvas && mGameCanvas->isDragging())
        QApplication::restoreOverrideCursor();
    // A page already in the stack is not inserted again. A deleted page leaves the stack by
    // itself, which is why the end handlers do not remove theirs.
    if (mPlayArea->indexOf(page) < 0)
        mPlayArea->insertWidget(kSecondPage, page);
    mPlayArea->setCurrentWidget(page);
    // Undone by showBoardPage, together with the hiding of the display area, so each call needs
    // that one to follow.
    mGameCanvas->setEnabled(false);
    if (mDisplayArea)
        mDisplayArea->hide();
}

void VXGameScreen::showBoardPage()
{
    mPlayArea->setCurrentWidget(mGameCanvas);
    mGameCanvas->setEnabled(true);
    if (mDisplayArea)
        mDisplayArea->show();
}

void VXGameScreen::handleBattleStarted(int systemID)
{
    if (!mPlayArea || !mGameDataSource)
        return;
    // The match shows one battle at a time: a second start fails its
    // assertion, which is logged here instead of crossing the event loop,
    // and leaves the first.
    if (!viewAssertionsHold([this] {
            hv_assert_quoted(mBattleDataSource == nullptr, "NULL == this->battleDataSource");
            hv_assert_quoted(mBattleCanvas == nullptr, "NULL == this->battleCanvas");
        }))
        return;
    const QString background = battleBackground(mGameDataSource->getStarSystem(systemID));
    // Both objects are children of the play area. The battle data source gets its screen, game and
    // system before the canvas is attached to it, and the members are set before the battle view
    // is built.
    auto* battle = new VXBattleDataSource(mPlayArea, "battleDS");
    battle->setOwnerScreen(this);
    battle->connectToGame(mGameDataSource);
    battle->setBattleSystemID(systemID);
    mBattleDataSource = battle;
    auto* canvas = new HVCanvasContainer(mPlayArea);
    canvas->setObjectName(QStringLiteral("battleCanvas"));
    canvas->buildCanvas();
    // The effects' frames change as the battle's own canvas advances.
    canvas->getCanvas()->setAdvancePeriod(VXGameDataSource::kAdvanceMilliseconds);
    canvas->setScale(1.0f);
    canvas->setHScrollBarMode(1);
    canvas->setVScrollBarMode(1);
    canvas->setDragEnabled(false);
    canvas->setMargin(QPoint(4, 4));
    canvas->setSpacing(QPoint(4, 4));
    canvas->setDataSource(battle);
    canvas->rebuild();
    canvas->setBackground(background, 0);
    mBattleCanvas = canvas;
    battle->buildBattleView();
    battle->dataChanged();
    // The first two handlers are the board's own, so selecting in the battle changes the same
    // element panel. Executing an element only shows its card and, unlike handleCardExecuted,
    // tells the data source nothing.
    connect(canvas, qOverload<int>(&HVContainer::elementSelected), this, &VXGameScreen::handlePlaymatElementSelected);
    connect(canvas, qOverload<>(&HVContainer::defaultSelected), this, &VXGameScreen::handlePlaymatSelected);
    connect(canvas, qOverload<int>(&HVContainer::elementExecuted), this, &VXGameScreen::showCardMOZ);
    connect(canvas, &HVContainer::elementRequestedContextMenu, this,
            &VXGameScreen::handleBattleElementRequestedContextMenu);
    connect(canvas, &HVContainer::defaultRequestedContextMenu, mGameDataSource.data(),
            &VXGameDataSource::handleDefaultRequestedContextMenu);
    showSecondPage(canvas);
}

void VXGameScreen::handleBattleEnded()
{
    // "Combat" announces the battle and goes when its flash is over, 1.8 s
    // on; when the player skips the rest of the turn (F10) the battle and
    // the phases after it pass within that time, and the word stood over
    // the system into the next planning. It goes with its battle.
    if (mGameDataSource) {
        // This stands before the check for a battle view, so the word goes even if no view was
        // built. findChildren returns a list of its own, which deleting the children does not
        // disturb.
        for (VXPlaymatText* word :
             mGameDataSource->findChildren<VXPlaymatText*>(QStringLiteral("battleText"), Qt::FindDirectChildrenOnly))
            delete word;
    }
    if (!mBattleDataSource || !mBattleCanvas)
        return;
    // The pointers are copied first because the members must be null before the bonuses are
    // refreshed, while the objects are still needed afterwards.
    VXBattleDataSource* battle = mBattleDataSource;
    HVCanvasContainer* canvas = mBattleCanvas;
    // The fleets take their own leaders' bonuses again once the screen no
    // longer holds the battle.
    mBattleDataSource = nullptr;
    mBattleCanvas = nullptr;
    battle->refreshFleetBonuses();
    // The data source takes its items off the canvas before the canvas goes.
    battle->deleteLater();
    canvas->deleteLater();
    showBoardPage();
}

void VXGameScreen::handleBattleElementRequestedContextMenu(int elementID, const QPoint& globalPoint)
{
    const VXPlaymatBase* object = mGameDataSource ? mGameDataSource->getPlaymatElement(elementID) : nullptr;
    if (!object)
        return;
    IntegerList ids;
    object->collectRelatedElementIDs(ids);
    auto* menu = new HVPopupMenu(this, "popup");
    for (int id : ids) {
        // The entry's id is the element's id, so the value the menu returns can be passed on as it
        // is.
        const QString name = relatedElementName(mGameDataSource->getGame(), id);
        if (!name.isEmpty())
            menu->insertItem(name, id);
    }
    // An empty menu is never run, so it has to be deleted here.
    if (menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    // The screen, and the menu with it, may go while the menu runs.
    QPointer<VXGameScreen> alive(this);
    const int chosen = HVPopupMenu::runOnce(menu, globalPoint);
    // The guard is tested first: if the screen has gone, even reading mGameDataSource would touch
    // freed memory. A result of -1 means that nothing was chosen.
    if (alive && chosen != -1 && mGameDataSource)
        mGameDataSource->emitElementExecuted(chosen);
}

void VXGameScreen::handleVotingStarted()
{
    if (!mPlayArea || !mGameDataSource)
        return;
    if (!viewAssertionsHold(
            [this] { hv_assert_quoted(mVotingInterface == nullptr, "NULL == this->votingInterface"); }))
        return;
    auto* voting = new VXVotingInterface(mPlayArea, "voting");
    // The screen and data source are handed over before the interface is built, and the member is
    // set before the page is shown.
    voting->setGameScreen(this);
    voting->setDataSource(mGameDataSource);
    voting->buildInterface();
    mVotingInterface = voting;
    showSecondPage(voting);
    voting->show();
    // The go button serves as the vote button while the vote runs; handleVotingEnded gives it back
    // its own text.
    mGoButton->setText(tr("Vote"));
    enableGoButton();
}

void VXGameScreen::handleVotingEnded()
{
    // The interface may be absent if its start was refused early. The board and the button are
    // restored all the same.
    if (mVotingInterface) {
        mVotingInterface->deleteLater();
        mVotingInterface = nullptr;
    }
    if (mPlayArea && mGameCanvas)
        showBoardPage();
    mGoButton->setText(tr("Go"));
    enableGoButton();
}

void VXGameScreen::handleVotingLocked()
{
    // handleVotingEnded enables the button again.
    disableGoButton();
}

void VXGameScreen::handleDisplayCardAndWait(int cardID, int second, int targetID, eCardDeploymentStatus status,
                                            float seconds, int displayTime, bool small)
{
    // The card belongs to the board, so nothing is shown while a battle or vote page is current or
    // the board is hidden.
    if (!mGameCanvas || !mGameDataSource || !mGameCanvas->isVisible() || mPlayArea->currentWidget() != mGameCanvas)
        return;
    VXPlaymatBase* object = mGameDataSource->getPlaymatElement(targetID);
    // A unit stands on the map only through its fleet, so the fleet takes its place as the target.
    // If no fleet is found, object becomes null and the card is anchored as if it had no target.
    if (auto* unit = qobject_cast<VXPlaymatEntity*>(object))
        object = mGameDataSource->getFleet(unit->getFleetID());
    if (object)
        handleShowElementOnMap(object->getElementID());
    const HVCanvasView* view = mGameCanvas->getCanvasView();
    // The anchor is in scene coordinates. Without a target it is the middle of what the view
    // shows, worked out after the map was centred on any target.
    QPoint anchor = view->mapToScene(QPoint(view->width() / 2, view->height() / 2)).toPoint();
    if (object) {
        anchor = object->getPosition();
        QPixmap pixmap;
        // Raises the anchor by half the sprite's height: a target at y 300 with a pixmap 40 high
        // gives 280. Without a pixmap the position itself serves.
        if (object->getSpritePixmap(pixmap))
            anchor.ry() -= pixmap.height() / 2;
    }
    auto* card = new VXPlaymatCard(mGameDataSource, "playmatcard");
    connect(this, &VXGameScreen::leftMouseButtonClicked, card, &VXPlaymatCard::handleLeftMouseButtonClicked);
    card->attachToCanvas(mGameDataSource);
    card->setContainer(mGameCanvas);
    card->setElementID(cardID);
    card->setDisplayTime(displayTime);
    card->setSmall(small);
    card->setStatus(status);
    card->startDisplay(seconds, 0.2f, 1.0f, anchor);
    mPlaymatCards.append(card);
    connect(card, &QObject::destroyed, this, &VXGameScreen::removePlaymatCard);
}

void VXGameScreen::removePlaymatCard(QObject* card)
{
    // The card is going: its guard is already clear.
    mPlaymatCards.removeIf([](const QPointer<VXPlaymatCard>& each) { return each.isNull(); });
}

void VXGameScreen::finishPlaymatCards()
{
    // Works on a copy with the member already emptied, so whatever handleDone sets off cannot
    // change the list under the loop. The guards in the copy still turn null if a card is deleted
    // meanwhile.
    const QList<QPointer<VXPlaymatCard>> cards = mPlaymatCards;
    mPlaymatCards.clear();
    for (VXPlaymatCard* card : cards) {
        if (!card)
            continue;
        // Cuts the card's signals to the screen, so its destruction no longer calls
        // removePlaymatCard. The list has already dropped it.
        disconnect(card, nullptr, this, nullptr);
        card->handleDone(true);
    }
}
