/*
 * Turns input on the board and the hand into changes of the element panel, the scroll position,
 * the target lines and the signals for moves and played cards. Selections meet in
 * changeElementDisplay, which also takes down the card put up by showCardMOZ. Panning gathers in
 * mPendingPan until it is applied. The lines are drawn afresh from mSelectedHandCard and
 * mCardTargets whenever one of these changes here or the hand scrolls. A drag ends in either the
 * completed or the cancelled handler, and both clear the drag hints.
 */
#include "client/ui/vxgamescreen.h"

#include "client/kernel/vxcardrep.h"
#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatbase.h"
#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxplaymatsummary.h"
#include "client/widgets/vxelementdisplay.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvstaticcard.h"
#include "common/widgets/hvtooltip.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <QGraphicsLineItem>
#include <QHBoxLayout>
#include <QPen>
#include <QStackedWidget>

#include <algorithm>

namespace {

constexpr int kImageNameKey = 300;
constexpr int kTargetLineRise = 40;
constexpr qreal kTargetLineZ = 2000;
constexpr int kPanMilliseconds = 100;
// The smallest scale the hand's cards are shrunk to, as the board's card
// piles are.
constexpr float kLeastHandScale = 0.1f;
// Added to a player's position, so that a target line ends within the player's panel and not at
// its corner.
const QPoint kPlayerPanelTargetOffset(37, 35);
const QString kCardLinkPrefix = QStringLiteral("card|");
const QString kTextLinkPrefix = QStringLiteral("text:");

} // namespace

void VXGameScreen::changeElementDisplay(int elementID)
{
    // Done before the checks, so the card goes even when the panel stays as it is, for instance
    // when the element already displayed is selected again.
    hideMoz();
    // An id of -1 changes nothing, unlike 0, which callers pass to select no element.
    if (elementID == mDisplayedElementID || elementID == -1 || !mGameDataSource)
        return;
    VXPlaymatBase* object = mGameDataSource->getPlaymatElement(elementID);
    // Selecting the summary leaves the panel and the current selection alone, while an edge, just
    // below, counts as selecting nothing.
    if (qobject_cast<VXPlaymatSummary*>(object))
        return;
    if (qobject_cast<VXPlaymatEdge*>(object)) {
        changeElementDisplay(0);
        return;
    }
    // The old element is looked up by id and not kept as a pointer, since it may have left the map
    // since it was selected.
    if (VXPlaymatBase* shown = mGameDataSource->getPlaymatElement(mDisplayedElementID))
        shown->setSelected(false, 0);
    if (object)
        object->setSelected(true, 0);
    // Before the screen is built the panel is the screen's own.
    QWidget* parent = mDisplayArea ? static_cast<QWidget*>(mDisplayArea) : this;
    VXElementDisplay* display = mGameDataSource->createElementDisplay(elementID, parent);
    if (!display)
        return;
    // The old panel is held until the new one is in place. It is hidden at once because
    // deleteLater leaves it alive until control returns to the event loop, and both would show
    // until then.
    QPointer<VXElementDisplay> previous = mElementDisplay;
    mElementDisplay = display;
    if (mElementDisplayLayout)
        mElementDisplayLayout->addWidget(display, 1);
    display->show();
    mDisplayedElementID = elementID;
    if (previous) {
        previous->hide();
        previous->deleteLater();
    }
}

void VXGameScreen::clearElementDisplayFor(int elementID)
{
    if (elementID != mDisplayedElementID)
        return;
    changeElementDisplay(0);
    // Set after the call, which leaves 0 here. With -1 no element counts as displayed, so the next
    // selection, even of 0, builds a new panel.
    mDisplayedElementID = -1;
}

void VXGameScreen::handlePlaymatElementSelected(int elementID)
{
    // The panel changes first: through hideMoz this may report the card that was up to the data
    // source, and the element selected now is then reported last.
    changeElementDisplay(elementID);
    if (mGameDataSource)
        mGameDataSource->handlePlaymatElementSelected(elementID);
}

void VXGameScreen::handlePlaymatSelected()
{
    changeElementDisplay(0);
}

void VXGameScreen::handleCanvasButtonClicked(int elementID, int button)
{
    // Which button was clicked makes no difference.
    handlePlaymatElementSelected(elementID);
}

void VXGameScreen::handleShowElementOnMap(int elementID)
{
    changeElementDisplay(elementID);
    if (mGameDataSource)
        mGameDataSource->centerOnElement(elementID);
}

void VXGameScreen::recentreOn(const QPoint& globalPoint)
{
    if (!mGameDataSource || !mGameCanvas)
        return;
    // The offset moves the given point to the middle. With the middle at (400, 300) and the point
    // at (500, 250) it is (-100, 50), which is added to the scroll position.
    const QPoint point = mGameCanvas->mapFromGlobal(globalPoint);
    const QRect area = mGameCanvas->rect();
    const QPoint centre((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
    const QPoint offset = centre - point;
    mGameDataSource->setPanOffset(offset);
    mGameDataSource->setScrollPosition(mGameDataSource->getScrollPosition() + offset, true);
}

void VXGameScreen::handlePlaymatElementExecuted(int elementID, const QPoint& globalPoint)
{
    // The battle view and the council vote take the board's place.
    if (mPlayArea && mPlayArea->currentIndex() != 0)
        return;
    // Only an element with a jump lane recentres the board; others are ignored here.
    if (mGameDataSource && mGameDataSource->hasJumpLane(elementID))
        recentreOn(globalPoint);
}

void VXGameScreen::handlePlaymatExecuted(const QPoint& globalPoint)
{
    if (mPlayArea && mPlayArea->currentIndex() != 0)
        return;
    recentreOn(globalPoint);
}

void VXGameScreen::handleWheelRolled(int delta)
{
    if (mGameDataSource)
        mGameDataSource->zoomBy(delta);
}

void VXGameScreen::handleBackgroundDragMove(HVContainer* container, const QPoint& delta)
{
    // Moves are summed and not applied one by one: (3, 0) and (5, -2) become a single pan of (8,
    // -2). A timer id of 0 means that none is running, so further moves do not start a second one.
    mPendingPan += delta;
    if (mPanTimerID == 0)
        mPanTimerID = startTimer(kPanMilliseconds);
}

void VXGameScreen::handleBackgroundDragCompleted(HVContainer* container, const QPoint& endPoint)
{
    if (mPanTimerID != 0)
        killTimer(mPanTimerID);
    mPanTimerID = 0;
    // Applies what has gathered since the last pan, so the board ends where the drag did without
    // waiting for the timer.
    applyPendingPan();
}

void VXGameScreen::applyPendingPan()
{
    if (!mGameDataSource)
        return;
    const QPoint position = mGameDataSource->getScrollPosition() + mPendingPan;
    mGameDataSource->setPanOffset(mPendingPan);
    mGameDataSource->setScrollPosition(position, true);
    // Cleared once applied, or the next call would pan by the same distance again. Without a data
    // source the sum is kept.
    mPendingPan = QPoint(0, 0);
}

void VXGameScreen::handleAddCardToHand(int cardID)
{
    if (!mHandDataSource)
        return;
    mHandDataSource->addElement(cardID, 0, 3, true);
    // The number of cards decides the scale, so the fit is worked out after the hand has changed,
    // here and on removal.
    fitHandCards();
}

void VXGameScreen::handleRemoveCardFromHand(int cardID)
{
    if (!mHandDataSource)
        return;
    mHandDataSource->removeElement(cardID, true);
    fitHandCards();
}

// Gives the scale at which the hand's cards fit side by side, at most 1. Both the hand's data
// source and its container must exist; fitHandCards checks this before calling.
float VXGameScreen::handCardScale() const
{
    std::vector<int> cardIDs;
    mHandDataSource->getLayoutElementIDs(cardIDs);
    int ownWidth = 0;
    int count = 0;
    for (const int cardID : cardIDs) {
        const HVCanvasItem* sprite = mHandDataSource->spriteForElement(cardID);
        // A card without a sprite takes no room and is left out of the count, so it adds no
        // spacing either.
        if (!sprite)
            continue;
        const QSize base = sprite->baseSize();
        // A card turned by 90 degrees lies on its side, so its height is what it takes up across
        // the hand.
        ownWidth += sprite->getRotation() == 90 ? base.height() : base.width();
        ++count;
    }
    // Also keeps the division below from having a zero width when there are no sprites.
    if (count == 0)
        return 1.0f;
    // Side by side the hand's canvas takes both margins and each card's
    // spacing, the last card's too: no wider than the view, it needs no
    // scroll bar, and the fan does not overlap the cards.
    const int room = mHandContainer->visibleWidth() - 2 * mHandContainer->getMargin().x() -
                     count * mHandContainer->getSpacing().x();
    // With a view 600 wide, margins of 10 and spacing of 5, four cards 200 wide leave 560 for 800,
    // a scale of 0.7. Two such cards would give 1.425, which is cut to 1. A negative room ends at
    // the least scale.
    return std::clamp(static_cast<float>(room) / static_cast<float>(ownWidth), kLeastHandScale, 1.0f);
}

void VXGameScreen::fitHandCards()
{
    if (!mHandDataSource || !mHandContainer)
        return;
    // The scale is read back from the container on both sides, and the layout is redone only when
    // it really differs.
    const float before = mHandContainer->getScale();
    mHandContainer->changeScale(handCardScale());
    if (mHandContainer->getScale() != before)
        mHandDataSource->performLayout();
}

void VXGameScreen::handleUpdateHints(const IntegerList& cardIDs, eHintType hintType)
{
    if (mHandDataSource)
        mHandDataSource->setMarkedElements(cardIDs,
                                           static_cast<int>(hintType));
}

bool VXGameScreen::updateHandCard(int cardID, int key)
{
    HVCanvasItem* sprite = mHandDataSource ? mHandDataSource->spriteForElement(cardID) : nullptr;
    if (!sprite)
        return false;
    // Of the changed properties only this one makes the sprite redraw. The result tells whether
    // the card has a sprite in the hand, whatever the key.
    if (key == kImageNameKey) {
        qDebug("invalidatingItem");
        sprite->invalidate();
    }
    return true;
}

int VXGameScreen::getCardTarget(int cardID) const
{
    const auto found = mCardTargets.find(cardID);
    // 0 stands for no target, as it does in handleSetCardTarget.
    return found == mCardTargets.end() ? 0 : found->second;
}

int VXGameScreen::getHandCardTarget(int cardID) const
{
    // Asks the card's representation in the hand and not mCardTargets, so the answer does not
    // depend on what was recorded there. It is 0 if the card is not in the hand.
    auto* card = mHandDataSource ? dynamic_cast<VXCardRep*>(mHandDataSource->getRepForElement(cardID)) : nullptr;
    return card ? card->getTargetID() : 0;
}

bool VXGameScreen::isCardTarget(int elementID) const
{
    // The map is keyed by card, so finding a target means going through the entries. Several cards
    // may share one target.
    for (const auto& [cardID, targetID] : mCardTargets)
        if (targetID == elementID)
            return true;
    return false;
}

void VXGameScreen::getCardsTargeting(int elementID, IntegerList& ids) const
{
    if (!mHandDataSource)
        return;
    for (HVCardRep* rep : mHandDataSource->topLevelReps())
        if (auto* card = dynamic_cast<VXCardRep*>(rep); card && card->getTargetID() == elementID)
            ids.push_back(card->getDataID());
}

void VXGameScreen::handleSetCardTarget(int cardID, int targetID, bool select)
{
    if (select)
        mSelectedHandCard = cardID;
    // A target of 0 withdraws the card's choice: the entry is erased and not stored as 0.
    if (targetID == 0) {
        mCardTargets.erase(cardID);
        clearTargetLines();
        return;
    }
    mCardTargets[cardID] = targetID;
    if (select)
        updateTargetLines();
}

void VXGameScreen::handleHandCardSelected(int cardID)
{
    // The lines of the card selected before go even when interaction is disabled and the new
    // selection is not taken up.
    clearTargetLines();
    if (!mGameDataSource || mGameDataSource->isUIInteractionDisabled())
        return;
    mSelectedHandCard = cardID;
    updateTargetLines();
}

void VXGameScreen::handleHandAreaScrolled(int value)
{
    // The lines start above the card's place on screen, which scrolling moves. That place is read
    // afresh, so the value is not needed.
    updateTargetLines();
}

void VXGameScreen::clearTargetLines()
{
    // The member is emptied before the items are deleted, so it never holds a pointer to a deleted
    // line. Deleting a graphics item also takes it out of its scene.
    for (QGraphicsLineItem* line : std::exchange(mTargetLines, {})) {
        line->hide();
        delete line;
    }
}

// Returns the end of a target line in the board's scene coordinates. An element on the map comes
// first, then the galaxy, which points to the summary's icon or, without a summary, near the top
// of the view. Any other target gets the middle of the view.
QPointF VXGameScreen::targetPoint(int targetID) const
{
    HVCanvasView* view = mGameCanvas->getCanvasView();
    if (VXPlaymatBase* object = mGameDataSource->getPlaymatElement(targetID)) {
        QPoint point = object->getPosition();
        if (qobject_cast<VXPlaymatPlayer*>(object))
            point += kPlayerPanelTargetOffset;
        return point;
    }
    const VXGame* game = mGameDataSource->getGame();
    if (game && targetID == game->getGalaxyID()) {
        if (const VXPlaymatSummary* summary = mGameDataSource->getSummary())
            return summary->getWarPeaceIconCentre();
        return view->mapToScene(QPoint(view->width() / 2, kTargetLineRise));
    }
    return view->mapToScene(QPoint(view->width() / 2, view->height() / 2));
}

void VXGameScreen::updateTargetLines()
{
    clearTargetLines();
    if (!mHandDataSource || !mGameCanvas || !mGameDataSource)
        return;
    HVCanvasItem* sprite = mHandDataSource->spriteForElement(mSelectedHandCard);
    const auto target = mCardTargets.find(mSelectedHandCard);
    // A selected card that has no target, or is no longer in the hand, simply has no lines.
    if (!sprite || target == mCardTargets.end())
        return;
    HVCanvasView* board = mGameCanvas->getCanvasView();
    HVCanvasView* hand = mHandContainer->getCanvasView();
    const QPointF end = targetPoint(target->second);
    const QRectF card = sprite->sceneBoundingRect();
    // Hand and board are separate views, so the middle of the card's top edge goes from the hand's
    // scene to its viewport, then to the screen and into the board. Only the x of the result is
    // used.
    const QPoint handPoint = hand->mapFromScene(QPointF(card.center().x(), card.top()));
    const QPoint start = board->mapFromGlobal(hand->viewport()->mapToGlobal(handPoint));
    const int h = board->height();
    const QPointF bottom = board->mapToScene(QPoint(start.x(), h));
    const QPointF risen = board->mapToScene(QPoint(start.x(), h - kTargetLineRise));
    // The path has one corner above the card and one level with the target. On an unscrolled board
    // 600 high, with the card at x 300 and the target at (500, 200), it runs from (300, 600) to
    // (300, 560), (500, 560) and (500, 200).
    const QPointF across(end.x(), risen.y());
    QPen pen(Qt::magenta);
    pen.setWidth(2);
    for (const QLineF& segment : {QLineF(bottom, risen), QLineF(risen, across), QLineF(across, end)}) {
        auto* line = new QGraphicsLineItem(segment);
        line->setPen(pen);
        line->setZValue(kTargetLineZ);
        mGameCanvas->getCanvas()->addItem(line);
        line->show();
        mTargetLines.append(line);
    }
}

void VXGameScreen::handleDragStarted(int elementID, HVContainer* source, const QPoint& pressPoint)
{
    if (mGameDataSource)
        mGameDataSource->showDragHints();
    hideMoz();
}

void VXGameScreen::handleDragAndDropCompleted(int elementID, HVContainer* source, HVContainer* target,
                                              int targetID, const QPoint& globalPoint, int buttonState)
{
    if (!mGameDataSource)
        return;
    // A drop within the board counts only for a fleet let go on a star system, and one drag may
    // set the waypoint of several fleets. A card is played only when it leaves the hand.
    if (source == mGameCanvas && target == mGameCanvas) {
        // The marker sends the viewer's fleets at its system, but those
        // that cannot go there, which keep no destination.
        if (mGameDataSource->getFleet(elementID) && mGameDataSource->getStarSystem(targetID)) {
            for (int fleetID : mGameDataSource->fleetsSentTo(elementID, targetID, source))
                emit waypointSet(fleetID, targetID);
        }
    } else if (source == mHandContainer && target != mHandContainer) {
        emit cardPlayed(elementID, targetID);
    }
    // Ends the card's drag also when it was dropped back within the hand, where nothing was
    // played.
    if (source == mHandContainer)
        mGameDataSource->finishCardDrag(elementID, targetID);
    mGameDataSource->clearDragHints();
}

void VXGameScreen::handleDragAndDropCancelled(int elementID, HVContainer* source, const QPoint& globalPoint)
{
    if (!mGameDataSource)
        return;
    // Reported before the drag is finished and its hints are cleared. The -1 below tells the data
    // source that the card found no target.
    reportRefusedDrop(elementID, source, globalPoint);
    if (source == mHandContainer)
        mGameDataSource->finishCardDrag(elementID, -1);
    mGameDataSource->handleDragStopped(elementID);
    mGameDataSource->clearDragHints();
}

void VXGameScreen::reportRefusedDrop(int elementID, HVContainer* source, const QPoint& globalPoint)
{
    if (!source || !mGameDataSource)
        return;
    HVContainer* under = source->containerAt(globalPoint);
    // Let go where it was picked up, a card in the hand or a unit on its
    // row, it was put back, not refused; on the map a fleet moves.
    if (under == source && source != mGameCanvas)
        return;
    // Where no container lies under the pointer, the target is -1 and the report gets a null
    // container.
    const int targetID = under ? under->dropElementAt(under->mapFromGlobal(globalPoint)) : -1;
    mGameDataSource->reportRefusedDrop(elementID, targetID, source, under);
}

void VXGameScreen::showCardMOZ(int elementID)
{
    if (!mMozCard)
        return;
    mMozCard->showElement(elementID);
    mMozCard->show();
    mMozCard->raise();
}

void VXGameScreen::hideMoz()
{
    if (!mMozCard)
        return;
    // Read before the card is reset to 0, because the data source is told below which element had
    // been showing.
    const int shown = mMozCard->shownElement();
    mMozCard->showElement(0);
    mMozCard->hide();
    // With nothing shown this is element 0, which no target choice offers
    // and the match refuses: nothing is selected.
    if (mGameDataSource)
        mGameDataSource->handlePlaymatElementSelected(shown);
}

void VXGameScreen::handleCardExecuted(int elementID)
{
    showCardMOZ(elementID);
    if (mGameDataSource)
        mGameDataSource->handleElementExecuted(elementID);
}

void VXGameScreen::handleLinkClicked(const QString& link)
{
    if (!link.startsWith(kCardLinkPrefix))
        return;
    QString number = link;
    // For "card|57" this leaves 57. Text that is not a number converts to 0 and is ignored like a
    // real 0.
    number.remove(kCardLinkPrefix);
    const int elementID = number.toInt();
    if (elementID == 0)
        return;
    // The panel has to change first: changeElementDisplay hides the card that handleCardExecuted
    // then shows. The other way round it would vanish at once.
    changeElementDisplay(elementID);
    handleCardExecuted(elementID);
}

void VXGameScreen::handleDialogLinkPressed(HVLabel* label, const QString& link, const QRect& area)
{
    if (!link.startsWith(kTextLinkPrefix))
        return;
    const QString text = link.mid(kTextLinkPrefix.size());
    if (text.isEmpty())
        return;
    // Two places for the tip, beside the link on either side. QRect counts both corners as inside,
    // so each is 250 wide and 50 high: for a link from x 300 to 380 they span 385 to 634 and 45 to
    // 294.
    const QRect right(QPoint(area.right() + 5, area.top()), QPoint(area.right() + 254, area.top() + 49));
    const QRect left(QPoint(area.left() - 255, area.top()), QPoint(area.left() - 6, area.top() + 49));
    HVToolTip::showNow(label, area, text, right, left);
}

void VXGameScreen::handleDialogLinkReleased(HVLabel* label, const QString& link, const QRect& area)
{
    HVToolTip::hide();
    HVToolTip::remove(label, area);
}
