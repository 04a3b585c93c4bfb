/*
 * Holds what the board's objects share: the bound element, its owner and controller, a property
 * bag, and the canvas items drawn for it. An object is given a container and attached to a data
 * source, which then supplies colours, the map centre, drag hints and the animation list. Owner
 * and controller changes run through setters that signal and then call updateOwnership, the hook
 * for subclasses to redraw. Property changes replace a whole stored value instead of editing it in
 * place. The main sprite and the selection highlight are deleted here, and the highlight is
 * rebuilt at each selection.
 */
#include "client/kernel/vxplaymatbase.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/ui/vxgamescreen.h"
#include "common/all/propertyset.h"
#include "common/kernel/hvpaintutils.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvassprite.h"
#include "common/widgets/hvcanvasview.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"

#include <QPixmap>
#include <QTransform>

#include <algorithm>
#include <string>

VXPlaymatBase::VXPlaymatBase(QObject* parent, const char* name) : QObject(parent)
{
    setObjectName(QString::fromLatin1(name ? name : ""));
}

// Unregistering from the animation list matters here: the data source is handed a plain pointer to
// this object in startAnimation.
VXPlaymatBase::~VXPlaymatBase()
{
    destroySelectionHighlight();
    stopAnimation();
    deleteSprite();
}

void VXPlaymatBase::deleteSprite()
{
    if (!mSprite)
        return;
    mSprite->hide();
    delete mSprite;
    mSprite = nullptr;
}

QSize VXPlaymatBase::itemSize(const HVCanvasItem* item)
{
    if (!item)
        return QSize(0, 0);
    // A sprite's right and bottom are its last pixels, every other item's
    // one past them.
    if (item->rtti() == HVCanvasSprite::kRtti)
        return QSize(item->getRight() - item->getX() + 1, item->getBottom() - item->getY() + 1);
    return QSize(item->getWidth(), item->getHeight());
}

// The text is left untouched on failure, which lets getDisplayName try one key after another with
// the same string.
bool VXPlaymatBase::nonEmptyString(int key, QString& text) const
{
    ValueData* value = nullptr;
    if (!mPropertySet || !getPropertyPointer(key, value) || !value || !value->isStringValue()
        || value->getValueAsString().empty())
        return false;
    text = QString::fromStdString(value->getValueAsString());
    return true;
}

// The first name found wins: the display name property, then the title property, then the card's
// own name, and last a text made of the id, such as "Element 42".
QString VXPlaymatBase::getDisplayName() const
{
    QString name;
    if (nonEmptyString(kDisplayNameKey, name) || nonEmptyString(kTitleKey, name))
        return name;
    if (mCard) {
        std::string cardName;
        return QString::fromStdString(mCard->getName(cardName));
    }
    return QStringLiteral("Element %1").arg(mElementID);
}

// Ids are appended, so what the list already holds stays. The card itself and entity cards are
// left out, and a black hole adds nothing at all.
void VXPlaymatBase::collectRelatedElementIDs(IntegerList& ids) const
{
    if (!mCard || mCard->isSystemType(kBlackHoleType))
        return;
    CardList contained;
    mCard->collectAllCards(contained);
    for (Card* card : contained) {
        if (card && card != mCard && !card->isCardType(kEntityCardType))
            ids.push_back(card->getElementID());
    }
}

// Call this once per data source, since each call adds its own set of connections and a repeated
// one would run the handlers twice per signal. A null source only detaches the pointer.
void VXPlaymatBase::attachToCanvas(VXGameDataSource* dataSource)
{
    mDataSource = dataSource;
    if (!dataSource)
        return;
    connect(dataSource, &VXGameDataSource::modificationsUpdated, this, &VXPlaymatBase::handleModificationsUpdated);
    connect(dataSource, &VXGameDataSource::setupDragAndDropHints, this, &VXPlaymatBase::handleSetupDragAndDropHint);
    connect(dataSource, &VXGameDataSource::clearDragAndDropHints, this, &VXPlaymatBase::handleClearDragAndDropHint);
}

// For a sprite 40 wide at (100, 300) and a panel of 200 by 80, x is 100 + 20 - 100 = 20 and y is
// 300 - 80 = 220, and the panel rises to y 145. Without a sprite both points keep the caller's
// values.
void VXPlaymatBase::getInfoPanelPosition(QPoint& start, QPoint& end, const QSize& size) const
{
    if (!mSprite)
        return;
    start.setX(mSprite->getX() + itemSize(mSprite).width() / 2 - size.width() / 2);
    start.setY(mSprite->getY() - size.height());
    end = start + QPoint(0, -75);
}

bool VXPlaymatBase::isInElementList(const IntegerList& ids) const
{
    return std::find(ids.begin(), ids.end(), mElementID) != ids.end();
}

bool VXPlaymatBase::getSpritePixmap(QPixmap& pixmap) const
{
    if (!mSprite)
        return false;
    if (mSprite->rtti() == HVCanvasSprite::kRtti)
        return static_cast<HVCanvasSprite*>(mSprite)->currentPixmap(pixmap);
    pixmap = mSprite->getPixmap();
    return true;
}

// The old highlight goes first, so selecting twice leaves one sprite. The selected flag is set
// even when there is no main sprite to highlight.
void VXPlaymatBase::setSelected(bool selected, int extra)
{
    if (!isSelectable())
        return;
    mSelected = selected;
    destroySelectionHighlight();
    if (!selected || !mSprite)
        return;
    mSelectionSprite = new HVCanvasSprite(mContainer, mDataSource, -1);
    // The highlight must not take clicks meant for the element it surrounds.
    mSelectionSprite->setHittable(false);
    mSelectionSprite->setZValue(-5);
    // The qualified call skips overrides of getPosition: the highlight sits at the main sprite's
    // own place, whatever position a subclass reports.
    showSelectionHighlight(VXPlaymatBase::getPosition(), true, extra);
    mSelectionSprite->show();
}

// With reskin false only the place changes and the current picture stays, which spares a pixmap
// lookup while the highlight follows a moving object.
void VXPlaymatBase::showSelectionHighlight(const QPoint& position, bool reskin, int extra)
{
    if (!mSelectionSprite)
        return;
    if (reskin) {
        QPixmap pixmap;
        HVPaintUtils::getPixmap(QStringLiteral("map_selected_%1_0000").arg(getPlayerColorName()), 0, pixmap);
        // Only scales below 0.999 resize the picture: 0.5 times 1.0 halves it, while 1.0 or more
        // leaves it at full size.
        const double scale = mScale * mScaleFactor;
        if (scale < 0.999 && !pixmap.isNull())
            pixmap = pixmap.transformed(QTransform::fromScale(scale, scale), Qt::SmoothTransformation);
        mSelectionSprite->setPixmap(pixmap);
    }
    mSelectionSprite->setPos(position);
}

QPoint VXPlaymatBase::getPosition() const
{
    if (!mSprite)
        return QPoint(0, 0);
    return QPoint(static_cast<int>(mSprite->x()), static_cast<int>(mSprite->y()));
}

// The property bag overrides the card. A stored value that is not an integer is passed over and
// the card's attribute is used, or 0 without a card.
int VXPlaymatBase::getIntProperty(int key) const
{
    ValueData* value = nullptr;
    if (getPropertyPointer(key, value) && value && value->isIntegerValue())
        return value->getValueAsInteger();
    return mCard ? mCard->getAttributeValue(key, nullptr) : 0;
}

bool VXPlaymatBase::setIntProperty(int key, int value)
{
    ValueData stored;
    stored.setInteger(value);
    return setProperty(key, stored);
}

// Treats the property as a set: adding 7 to 3, 5 gives 3, 5, 7, and adding 5 again changes
// nothing. An absent property becomes a list of the value's type. When the stored value is no
// list, or its items are of the other type, the call does nothing.
void VXPlaymatBase::addPropertyValue(int key, const ValueData& value)
{
    ValueData* present = nullptr;
    if (!getPropertyPointer(key, present) || !present) {
        ValueData created;
        if (value.isIntegerValue()) {
            created.setType(kIntegerListTypeID);
            created.getValueAsIntegerList().push_back(value.getValueAsInteger());
        } else if (value.isStringValue()) {
            created.setType(kStringListTypeID);
            created.getValueAsStringList().push_back(value.getValueAsString());
        } else {
            return;
        }
        setProperty(key, created);
        return;
    }
    // Working on a copy and storing it with setProperty keeps the change on the virtual path, so
    // an override of setProperty sees it.
    ValueData changed;
    changed.copyFrom(*present);
    if (changed.isIntegerListValue() && value.isIntegerValue()) {
        IntegerList& list = changed.getValueAsIntegerList();
        if (std::find(list.begin(), list.end(), value.getValueAsInteger()) != list.end())
            return;
        list.push_back(value.getValueAsInteger());
    } else if (changed.isStringListValue() && value.isStringValue()) {
        StringList& list = changed.getValueAsStringList();
        if (std::find(list.begin(), list.end(), value.getValueAsString()) != list.end())
            return;
        list.push_back(value.getValueAsString());
    } else {
        return;
    }
    setProperty(key, changed);
}

// Removes the first match only. Taking out the last item leaves an empty list stored, not an
// absent property.
void VXPlaymatBase::removePropertyValue(int key, const ValueData& value)
{
    ValueData* present = nullptr;
    if (!getPropertyPointer(key, present) || !present)
        return;
    ValueData changed;
    changed.copyFrom(*present);
    if (changed.isIntegerListValue() && value.isIntegerValue()) {
        IntegerList& list = changed.getValueAsIntegerList();
        const auto found = std::find(list.begin(), list.end(), value.getValueAsInteger());
        if (found == list.end())
            return;
        list.erase(found);
    } else if (changed.isStringListValue() && value.isStringValue()) {
        StringList& list = changed.getValueAsStringList();
        const auto found = std::find(list.begin(), list.end(), value.getValueAsString());
        if (found == list.end())
            return;
        list.erase(found);
    } else {
        return;
    }
    setProperty(key, changed);
}

void VXPlaymatBase::mergeProperties(const PropertySet* properties)
{
    if (properties)
        HasProperties::mergeProperties(*properties);
}

// Sets one entry of a map kept under a separate key: for property 20640 the map is property 24056.
// The map is made on first use. A null value, or a stored property that is not a map, gives false
// and changes nothing.
bool VXPlaymatBase::setMapPropertyEntry(int key, int entry, const ValueData* value)
{
    if (!value)
        return false;
    const int mapKey = getMapPropertyKey(key);
    ValueData map;
    ValueData* present = nullptr;
    if (getPropertyPointer(mapKey, present) && present) {
        if (!present->isIntValueMapValue())
            return false;
        map.copyOwnedFrom(*present);
    } else {
        map.setType(kIntValueMapTypeID);
    }
    map.setIntValueMapEntry(entry, value);
    return setProperty(mapKey, map);
}

// Returns false and leaves the caller's value alone when the map, the entry or the entry's value
// is missing.
bool VXPlaymatBase::getMapPropertyEntry(int key, int entry, ValueData* value) const
{
    ValueData* present = nullptr;
    if (!value || !getPropertyPointer(getMapPropertyKey(key), present) || !present || !present->isIntValueMapValue())
        return false;
    const IntValueMap& map = present->getValueAsIntValueMap();
    const auto found = map.find(entry);
    if (found == map.end() || !found->second)
        return false;
    value->copyOwnedFrom(*found->second);
    return true;
}

bool VXPlaymatBase::listPropertyContains(int keyword) const
{
    return listPropertyCount(keyword) > 0;
}

// Duplicates count: a keyword listed twice gives 2. A missing property, or one that is no integer
// list, gives 0.
int VXPlaymatBase::listPropertyCount(int keyword) const
{
    ValueData* keywords = nullptr;
    if (!getPropertyPointer(kKeywordsKey, keywords) || !keywords || !keywords->isIntegerListValue())
        return 0;
    const IntegerList& list = keywords->getValueAsIntegerList();
    return static_cast<int>(std::count(list.begin(), list.end(), keyword));
}

QRect VXPlaymatBase::getRightLabelRect(int layoutIndex) const
{
    return mapRectToView(QRect(getPosition() + QPoint(50, 0), QSize(250, 10)));
}

// The rectangle starts 170 to the left and is 150 wide, so its right edge stops 20 short of the
// position.
QRect VXPlaymatBase::getLeftLabelRect(int layoutIndex) const
{
    return mapRectToView(QRect(getPosition() - QPoint(170, 0), QSize(150, 10)));
}

// Without a running match, or for an unknown id, only the id is stored. Owners go through
// setOwnerID, so binding can emit ownerChanged and call updateOwnership.
void VXPlaymatBase::setElementID(int id)
{
    mElementID = id;
    Game* game = Game::getCurrentGame();
    PlayElement* element = game ? game->getPlayElement(id) : nullptr;
    if (auto* card = dynamic_cast<VXCard*>(element)) {
        mCard = card;
        setOwnerID(card->getPlayerID());
    } else if (auto* fleet = dynamic_cast<VXFleet*>(element)) {
        setOwnerID(fleet->getPlayerID());
    }
}

// The new owner is stored before the signal, so listeners that ask back read the new value.
// Setting the same owner again emits nothing, which keeps listeners that write it back from
// looping.
void VXPlaymatBase::setOwnerID(int ownerID)
{
    if (ownerID == mOwnerID)
        return;
    mOwnerID = ownerID;
    emit ownerChanged(ownerID);
    updateOwnership();
}

void VXPlaymatBase::setControllerID(int controllerID)
{
    if (controllerID == mControllerID)
        return;
    mControllerID = controllerID;
    emit controllerChanged(controllerID);
    updateOwnership();
}

// Take owner 3 and neutral player 9. Controller 4 gives 4. With no controller, or controller 9,
// the result is 9 if the element has the neutral keyword and 3 if not. An explicit controller 3
// gives 3 even with the keyword. A neutral id of 0 means there is none, and the owner stands in.
int VXPlaymatBase::getDisplayPlayerID() const
{
    int player = mOwnerID;
    const int neutral = mDataSource ? mDataSource->getNeutralPlayerID() : 0;
    if (neutral != 0)
        player = neutral;
    if (mControllerID != -1 && mControllerID != player)
        return mControllerID;
    return listPropertyContains(kNeutralKeyword) ? player : mOwnerID;
}

QString VXPlaymatBase::getPlayerName() const
{
    VXPlaymatPlayer* player = mDataSource ? mDataSource->getPlayerByPlayerID(getDisplayPlayerID()) : nullptr;
    return player ? player->getDisplayName() : QString();
}

QColor VXPlaymatBase::getPlayerColor() const
{
    return mDataSource ? mDataSource->getPlayerColorForID(getDisplayPlayerID()) : QColor(Qt::white);
}

// Unlike getPlayerColor this ignores the neutral keyword and uses the plain controller, or the
// owner when none is set.
QColor VXPlaymatBase::getControllerColor() const
{
    return mDataSource ? mDataSource->getPlayerColorForID(getController()) : QColor(Qt::white);
}

QString VXPlaymatBase::getPlayerColorName() const
{
    return mDataSource ? mDataSource->getPlayerColorNameForID(getDisplayPlayerID()) : QStringLiteral("white");
}

QPoint VXPlaymatBase::mapCentre() const
{
    return mDataSource ? mDataSource->getMapCentre() : kGalaxyMapCentre;
}

// An 800 by 600 view centred on (2000, 2000) has its origin at (1600, 1700). Objects off the
// galaxy map use (0, 0).
QPoint VXPlaymatBase::getViewOrigin() const
{
    if (!mOnGalaxyMap)
        return QPoint(0, 0);
    const HVCanvasView* view = mContainer ? mContainer->getCanvasView() : nullptr;
    const int width = view ? view->width() : 0;
    const int height = view ? view->height() : 0;
    const QPoint centre = mapCentre();
    return QPoint(centre.x() - width / 2, centre.y() - height / 2);
}

// Uses the container's size, where getViewOrigin uses the view's. With a container of 800 by 600
// and the centre at (2000, 2000), a rectangle at (1650, 1720) moves to (50, 20). The size does not
// change.
QRect VXPlaymatBase::mapRectToView(const QRect& rect) const
{
    const int width = mContainer ? mContainer->width() : 0;
    const int height = mContainer ? mContainer->height() : 0;
    const QPoint centre = mapCentre();
    const QPoint origin(centre.x() - width / 2, centre.y() - height / 2);
    return QRect(rect.topLeft() - origin, rect.size());
}

void VXPlaymatBase::startAnimation()
{
    if (mDataSource)
        mDataSource->addAnimatedObject(this);
}

// mDataSource is a QPointer and turns null when the source is destroyed, so an object that
// outlives its source can still be stopped and deleted.
void VXPlaymatBase::stopAnimation()
{
    if (mDataSource)
        mDataSource->removeAnimatedObject(this);
}

void VXPlaymatBase::destroySelectionHighlight()
{
    if (!mSelectionSprite)
        return;
    mSelectionSprite->hide();
    delete mSelectionSprite;
    mSelectionSprite = nullptr;
}

// The highlight decides whether there is anything to clear: without one the flag stays as it is
// and the screen is not told.
void VXPlaymatBase::clearSelection()
{
    if (!mSelectionSprite)
        return;
    mSelected = false;
    destroySelectionHighlight();
    if (VXGameScreen* screen = mDataSource ? mDataSource->getGameScreen() : nullptr)
        screen->clearElementDisplayFor(mElementID);
}

int VXPlaymatBase::getAttributeValue(int key) const
{
    return mCard ? mCard->getAttributeValue(key, nullptr) : 0;
}

// Writes the members directly, so no owner or controller signal is emitted and updateOwnership is
// not called. Sprites, container, data source and selection stay with each object.
void VXPlaymatBase::copyStateFrom(const VXPlaymatBase& other)
{
    mElementID = other.mElementID;
    mOwnerID = other.mOwnerID;
    mControllerID = other.mControllerID;
    mCard = other.mCard;
    mergePropertiesFrom(other);
}

void VXPlaymatBase::handleModificationsUpdated(int elementID)
{
    if (elementID == mElementID)
        emit modificationsUpdated();
}

// What showDragHint returns is remembered, so the clear handler calls hideDragHint only for
// objects that did show a hint.
void VXPlaymatBase::handleSetupDragAndDropHint(const IntegerList& ids)
{
    mInDragHint = isInElementList(ids);
    mDragHintShown = showDragHint(mInDragHint);
}

void VXPlaymatBase::handleClearDragAndDropHint()
{
    if (!mDragHintShown)
        return;
    mInDragHint = false;
    mDragHintShown = false;
    hideDragHint(false);
}

#include "moc_vxplaymatbase.cpp"
