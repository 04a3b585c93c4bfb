/*
 * Decides when a tool tip appears, where, and when it goes. Tips are registered per widget and
 * rectangle; an event filter on the application follows the pointer, and handleMouseMove notes the
 * widget and position and starts the wake-up timer, whose timeout runs showTip. hideTip ends a tip
 * and starts a drowsy time, during which the next tip comes almost at once. mCurrentTip and
 * mPreviousTip point into the lists of mTips, so code that removes a tip must clear them first. A
 * tip can be current without a visible label, when only its group's text was announced.
 */
#include "common/widgets/hvtipmanager.h"

#include "common/widgets/hvtiplabel.h"
#include "common/widgets/hvtooltip.h"
#include "common/widgets/hvtooltipgroup.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

HVTipManager* HVTipManager::sInstance = nullptr;

namespace {

// A geometry is set when it has a size: the unset one is (-1, -1) by
// (-1, -1), and an empty one could place no label.
bool isSet(const QRect& geometry)
{
    return geometry.isValid();
}

} // namespace

HVTipManager* HVTipManager::instance()
{
    // Made on first use with the application as its parent, so the QApplication must exist by
    // then.
    if (!sInstance)
        sInstance = new HVTipManager;
    return sInstance;
}

HVTipManager* HVTipManager::existing()
{
    // Null when no manager was made: callers with nothing to register can ask without creating
    // one.
    return sInstance;
}

HVTipManager::HVTipManager() : QObject(qApp), mRemoveTimer(new QTimer(this))
{
    setObjectName("toolTipManager");
    mWakeUp.setSingleShot(true);
    mFallAsleep.setSingleShot(true);
    mRemoveTimer->setSingleShot(true);
    connect(&mWakeUp, &QTimer::timeout, this, &HVTipManager::showTip);
    connect(&mFallAsleep, &QTimer::timeout, this, &HVTipManager::hideTip);
}

HVTipManager::~HVTipManager()
{
    // As a child of the application, the manager may be destroyed when qApp is already null.
    if (mIsApplicationFilter && qApp)
        qApp->removeEventFilter(this);
    // The label has no parent widget, so nothing else would delete it.
    delete mLabel;
    for (const auto& [widget, list] : mTips)
        disconnect(widget, nullptr, this, nullptr);
    if (sInstance == this)
        sInstance = nullptr;
}

void HVTipManager::add(const Tip& tip)
{
    // A widget has one tip per exact rectangle, so the new one replaces the old. This may drop the
    // widget's whole entry, which is why the list is fetched only afterwards.
    remove(tip.widget, tip.rect);
    TipList& list = mTips[tip.widget];
    if (list.empty())
        connect(tip.widget, &QObject::destroyed, this, &HVTipManager::clientWidgetDestroyed);
    else if (list.front().get() != mCurrentTip && list.front()->autoDelete) {
        // Removed by hand and not through erase, which could forget the emptied entry and its
        // destroyed connection while the list is still in use here.
        if (mPreviousTip == list.front().get())
            mPreviousTip = nullptr;
        list.erase(list.begin());
    }
    // The newest tip goes first, and lookups take the first match, so it wins where rectangles
    // overlap. The Tip objects are held by pointer, which keeps their addresses valid as the list
    // moves.
    list.insert(list.begin(), std::make_unique<Tip>(tip));
    const Tip* added = list.front().get();
    if (!mIsApplicationFilter) {
        qApp->installEventFilter(this);
        mIsApplicationFilter = true;
    }
    // The timer serves the groups of many tips; the unique connection keeps removeTip from running
    // several times for one group.
    if (added->group)
        connect(mRemoveTimer, &QTimer::timeout, added->group, &HVToolTipGroup::removeTip, Qt::UniqueConnection);
    // A one-shot tip registered under the resting pointer shows without a further wait. That
    // allows a tip object asked by showTip to register its text on the spot.
    if (added->autoDelete && added->widget == mWidget && added->rect.contains(mPos) &&
        (!added->group || added->group->enabled())) {
        mRemoveTimer->stop();
        showTip();
    }
}

const HVTipManager::TipList* HVTipManager::listOf(QWidget* widget) const
{
    const auto found = mTips.find(widget);
    return found == mTips.end() ? nullptr : &found->second;
}

void HVTipManager::erase(const Tip* tip)
{
    auto found = mTips.find(tip->widget);
    if (found == mTips.end())
        return;
    // Copied first, since the tip is freed below and its widget is still needed after that.
    QWidget* widget = tip->widget;
    if (mPreviousTip == tip)
        mPreviousTip = nullptr;
    if (mCurrentTip == tip) {
        // The label of a forgotten tip does not stay.
        if (isLabelShown())
            mLabel->hide();
        mCurrentTip = nullptr;
    }
    TipList& list = found->second;
    std::erase_if(list, [tip](const std::unique_ptr<Tip>& each) { return each.get() == tip; });
    forgetIfEmpty(widget);
}

void HVTipManager::forgetIfEmpty(QWidget* widget)
{
    auto found = mTips.find(widget);
    if (found == mTips.end() || !found->second.empty())
        return;
    // An entry is not left with an empty list: handleMouseMove takes the front of a list without
    // checking.
    mTips.erase(found);
    disconnect(widget, &QObject::destroyed, this, &HVTipManager::clientWidgetDestroyed);
}

void HVTipManager::remove(QWidget* widget, const QRect& rect, bool hideNow)
{
    auto found = mTips.find(widget);
    if (found == mTips.end())
        return;
    for (const std::unique_ptr<Tip>& each : found->second) {
        // Rectangles must be equal; one that merely contains or overlaps the other does not match.
        if (each->rect != rect)
            continue;
        // Only a shown tip of this rectangle goes once hidden: marking the
        // shown tip of another spot, as a tip registered beside it passes
        // here first, would lose that tip when it hides.
        if (each.get() == mCurrentTip) {
            if (!hideNow) {
                // The shown tip stays up and is erased by hideTip later. The search goes on, as a
                // replacement with the same rectangle may be in the list too.
                each->autoDelete = true;
                continue;
            }
            // Marking it makes hideTip erase it. That frees the element the loop stands on, so the
            // method must return right away.
            each->autoDelete = true;
            hideTip();
            return;
        }
        erase(each.get());
        return;
    }
}

void HVTipManager::removeTipObject(const HVToolTip* tip)
{
    // Collected first, because erase changes the lists and the map that the loop runs through.
    std::vector<const Tip*> doomed;
    for (const auto& [widget, list] : mTips)
        for (const std::unique_ptr<Tip>& each : list)
            if (each->tip == tip)
                doomed.push_back(each.get());
    for (const Tip* each : doomed)
        erase(each);
}

void HVTipManager::removeAll(QWidget* widget)
{
    auto found = mTips.find(widget);
    if (found == mTips.end())
        return;
    if (mCurrentTip && mCurrentTip->widget == widget) {
        if (isLabelShown())
            mLabel->hide();
        mCurrentTip = nullptr;
    }
    if (mPreviousTip && mPreviousTip->widget == widget)
        mPreviousTip = nullptr;
    mTips.erase(found);
    disconnect(widget, &QObject::destroyed, this, &HVTipManager::clientWidgetDestroyed);
}

QString HVTipManager::textFor(QWidget* widget, const QPoint& point) const
{
    const TipList* list = listOf(widget);
    if (!list)
        return QString();
    for (const std::unique_ptr<Tip>& each : *list)
        if (each->rect.contains(point))
            return each->text;
    return QString();
}

std::vector<const HVTipManager::Tip*> HVTipManager::tipsOf(QWidget* widget) const
{
    std::vector<const Tip*> tips;
    if (const TipList* list = listOf(widget))
        for (const std::unique_ptr<Tip>& each : *list)
            tips.push_back(each.get());
    return tips;
}

bool HVTipManager::isLabelShown() const
{
    return mLabel && mLabel->isVisible();
}

void HVTipManager::hideTipAndSleep()
{
    hideTip();
    // hideTip has just started the drowsy time; ending it makes the next tip wait for the full
    // delay.
    mFallAsleep.stop();
}

QWidget* HVTipManager::tippedWidget(QObject* receiver) const
{
    // Climbs from the receiver to its window, the window included, so that moves over a child
    // without tips count for a parent that has them. The receiver must be a widget, which
    // eventFilter checks beforehand.
    for (QWidget* widget = static_cast<QWidget*>(receiver); widget; widget = widget->parentWidget()) {
        if (mTips.count(widget))
            return widget;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

bool HVTipManager::containsPointer(const Tip& tip, const QPoint& globalPosition) const
{
    return tip.rect.contains(tip.widget->mapFromGlobal(globalPosition));
}

bool HVTipManager::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // No active window means the whole application lost the activation, not that another of its
    // windows took it.
    if (type == QEvent::WindowDeactivate && !QApplication::activeWindow() && isLabelShown()) {
        hideTipAndSleep();
        return false;
    }
    // Frequent events that cannot matter go out early, as do receivers that are no widgets, which
    // the cast in tippedWidget needs.
    if (type == QEvent::Paint || type == QEvent::Timer || type == QEvent::SockAct || !watched->isWidgetType() ||
        mTips.empty())
        return false;
    if (watched == mWidget && (type == QEvent::Leave || type == QEvent::Hide || type == QEvent::Destroy)) {
        hideTip();
        return false;
    }
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        // Focus that moves because of a popup leaves the tip alone.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            hideTipAndSleep();
        return false;
    }
    QWidget* widget = tippedWidget(watched);
    if (!widget)
        return false;
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (!mSticky)
            hideTipAndSleep();
        break;
    case QEvent::MouseMove:
        handleMouseMove(widget, static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    // The filter only watches: it returns false on every path, so the events still reach their
    // widgets.
    return false;
}

void HVTipManager::handleMouseMove(QWidget* widget, const QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    const QPoint position = widget->mapFromGlobal(global);
    const bool free = event->buttons() == Qt::NoButton && event->modifiers() == Qt::NoModifier;
    // Leaving the tip's area hides it; a pointer that came straight onto
    // another tipped area wakes its tip as a rest there does, and stays
    // drowsy until a tip shows.
    const bool hidNow = mCurrentTip && !containsPointer(*mCurrentTip, global);
    if (hidNow)
        hideTip();
    // Every move starts the wait anew, so a tip comes only once the pointer rests.
    mWakeUp.stop();
    if (!free || !widget->rect().contains(position)) {
        if (!mSticky)
            hideTip();
        return;
    }
    // The pointer is still within the shown tip's rectangle, otherwise the label would have been
    // hidden above.
    if (isLabelShown())
        return;
    // In the drowsy time the next tip follows after 1 ms, so that moving along a row of tipped
    // areas does not cost the full delay at each.
    if (mFallAsleep.isActive()) {
        mWakeUp.start(1);
        if (!hidNow)
            mFallAsleep.stop();
    } else {
        mPreviousTip = nullptr;
        mWakeUp.start(mWakeUpDelay);
    }
    const TipList* list = listOf(widget);
    const Tip* first = list ? list->front().get() : nullptr;
    // A group without a delay gets its text right now, ahead of the label. The tip becomes current
    // so that hideTip can start the timer that removes this text.
    if (first && first->group && first->group->enabled() && !first->group->delay() && !first->groupText.isEmpty()) {
        mRemoveTimer->stop();
        emit first->group->showTip(first->groupText);
        mCurrentTip = first;
    }
    mWidget = widget;
    mPos = position;
}

void HVTipManager::showTip()
{
    // hideTip clears the widget, so a late timeout finds nothing to show.
    if (!mWidget || !HVToolTip::isGloballyEnabled() || !mWidget->window()->isActiveWindow())
        return;
    const Tip* shown = nullptr;
    if (const TipList* list = listOf(mWidget))
        for (const std::unique_ptr<Tip>& each : *list)
            if (each->rect.contains(mPos)) {
                shown = each.get();
                break;
            }
    if (!shown || (shown == mCurrentTip && isLabelShown()))
        return;
    if (shown->tip) {
        // A tip object decides for itself whether there is something to show at this position; the
        // registered text is not used.
        shown->tip->maybeTip(mPos);
        return;
    }
    if (shown->group && !shown->group->enabled())
        return;
    // One label is reused for successive tips.
    if (mLabel) {
        mLabel->setText(shown->text);
        mLabel->adjustSize();
    } else {
        mLabel = new HVTipLabel(nullptr, shown->text);
        connect(mLabel, &QObject::destroyed, this, &HVTipManager::labelDestroyed);
    }
    if (isSet(shown->geometry))
        mLabel->resize(shown->geometry.size());
    if (!mWidget)
        return;
    mLabel->setupForWidget(mWidget);
    placeLabel(*shown);
    if (!mLabel->text().isEmpty()) {
        mLabel->show();
        mLabel->raise();
        // Awake: the drowsy time of a tip hidden before ends here.
        mFallAsleep.stop();
    }
    // A group with a delay gets its text together with the label; one without has had it since the
    // pointer's move.
    if (shown->group && shown->group->delay() && !shown->groupText.isEmpty()) {
        mRemoveTimer->stop();
        emit shown->group->showTip(shown->groupText);
    }
    mCurrentTip = shown;
    mPreviousTip = nullptr;
}

void HVTipManager::placeLabel(const Tip& tip)
{
    const QPoint pointer = mWidget->mapToGlobal(mPos);
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = mWidget->screen();
    mLabel->setScreen(screen);
    // Within the widget's window where the label fits there: a tip placed
    // by the screen alone stood past the window's edge (a ship's tip right
    // of the side panel, at the window's right), cut off where the window
    // ends.
    QRect area = screen->geometry();
    const QRect window = mWidget->window()->frameGeometry() & area;
    // The label is given 4 pixels less than the tip's geometry below, so the fit is tested with
    // that width.
    const int width = isSet(tip.geometry) ? tip.geometry.width() - 4 : mLabel->width();
    if (window.width() >= width && window.height() >= mLabel->height())
        area = window;
    QPoint place;
    if (!isSet(tip.geometry)) {
        // Right of and below the pointer. With the pointer at x 1000, a label 200 wide and an area
        // ending at 1100, it flips to 798 and ends 2 pixels left of the pointer. Flipped upwards,
        // its lower edge is level with the pointer.
        place = pointer + QPoint(2, 24);
        if (place.x() + mLabel->width() > area.right())
            place.rx() -= mLabel->width() + 4;
        if (place.y() + mLabel->height() > area.bottom())
            place.ry() -= mLabel->height() + 24;
    } else {
        place = mWidget->mapToGlobal(tip.geometry.topLeft());
        if (place.x() + tip.geometry.width() > area.right() && isSet(tip.alternativeGeometry)) {
            place = mWidget->mapToGlobal(tip.alternativeGeometry.topLeft());
            mLabel->setWidth(tip.alternativeGeometry.width() - 4);
            // The label may come out narrower than the alternative geometry, so it moves right by
            // the difference and keeps to the right edge: 204 against 150 shifts it by 54.
            place.rx() += tip.alternativeGeometry.width() - mLabel->width();
        } else {
            mLabel->setWidth(tip.geometry.width() - 4);
        }
    }
    place.setY(std::max(place.y(), area.top()));
    // QRect's right is the last pixel inside, hence the + 1: in an area from 0 to 799, a label 200
    // wide starts at 600 at most. The left edge is applied afterwards and wins when the label is
    // too wide.
    place.setX(std::min(place.x(), area.right() + 1 - mLabel->width()));
    place.setX(std::max(place.x(), area.left()));
    place.setY(std::min(place.y(), area.bottom() + 1 - mLabel->height()));
    mLabel->move(place);
}

void HVTipManager::hideTip()
{
    if (isLabelShown()) {
        mLabel->hide();
        mFallAsleep.start(kFallAsleepDelay);
        mWakeUp.stop();
        if (mCurrentTip && mCurrentTip->group)
            mRemoveTimer->start(kRemoveDelay);
    } else if (mWakeUp.isActive()) {
        mWakeUp.stop();
        if (mCurrentTip && mCurrentTip->group && mCurrentTip->group->enabled() && !mCurrentTip->group->delay() &&
            !mCurrentTip->groupText.isEmpty())
            mRemoveTimer->start(kRemoveDelay);
    } else if (mCurrentTip && mCurrentTip->group) {
        mRemoveTimer->start(kRemoveDelay);
    }
    // Set before the erasing, which clears mPreviousTip again when it frees a one-shot tip.
    mPreviousTip = mCurrentTip;
    mCurrentTip = nullptr;
    if (mPreviousTip && mPreviousTip->autoDelete)
        erase(mPreviousTip);
    mWidget = nullptr;
}

void HVTipManager::labelDestroyed()
{
    // The next showTip makes a new label instead of using the deleted one.
    mLabel = nullptr;
}

void HVTipManager::clientWidgetDestroyed(QObject* widget)
{
    // QObject emits destroyed when the QWidget part is already gone, so removeAll uses the pointer
    // only as a key and for the disconnect.
    removeAll(static_cast<QWidget*>(widget));
}

#include "moc_hvtipmanager.cpp"
