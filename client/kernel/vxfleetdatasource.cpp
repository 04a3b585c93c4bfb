/*
 * Answers a fleet canvas's questions about its units: the subject id picks the fleet from the game
 * data source, which supplies ids, texts and cursors. Drag and drop decisions go to the fleet
 * display, tool tips to the unit's sprite. Both links are weak pointers that turn null when their
 * object is destroyed, so the methods check them and fall back to an empty or negative answer. The
 * data source and subject id must be set before ids are requested, or the list gets no units.
 */
#include "client/kernel/vxfleetdatasource.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/widgets/vxentitysprite.h"
#include "client/widgets/vxfleetdisplay.h"
#include "common/kernel/hvpaintutils.h"
#include "rules/all/enumnames.h"

#include <QCursor>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace {

// The keywords the fleet panel's table names.
constexpr int kShownKeywords[] = {20086, 20099, 20128, 20065, 20093, 20088, 20063, 20141,
                                  20066, 20067, 20069, 20070, 20072, 20075, 20073, 20064};

QString joinedNumbers(const IntegerList& numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts.append(QString::number(number));
    return texts.join(QStringLiteral(", "));
}

// Keywords missing from the table are left out without a trace; the others keep the order of the
// list.
QString keywordNames(const IntegerList& keywords)
{
    QStringList names;
    for (int keyword : keywords) {
        if (std::find(std::begin(kShownKeywords), std::end(kShownKeywords), keyword) != std::end(kShownKeywords))
            names.append(QString::fromStdString(getKeywordName(keyword)));
    }
    return names.join(QStringLiteral(", "));
}

// The name of an enumeration column's value.
QString enumName(int column, int value)
{
    // A column other than these five gives an empty text.
    switch (column) {
    case VXFleetDataSource::kCardTypeColumn: return QString::fromStdString(getCardTypeName(value));
    case VXFleetDataSource::kRarityColumn: return QString::fromStdString(getRarityName(value));
    case VXFleetDataSource::kRaceColumn: return QString::fromStdString(getRaceName(value));
    case VXFleetDataSource::kClassColumn: return QString::fromStdString(getUnitClassName(value));
    case VXFleetDataSource::kSpecialtyColumn:
        // Both 0 and kNoSpecialty stand for no specialty and leave the cell empty.
        return value == 0 || value == VXFleetDataSource::kNoSpecialty ? QString()
                                                                      : QString::fromStdString(getSpecialtyName(value));
    default: return QString();
    }
}

QCursor pixmapCursor(const char* name)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(QString::fromLatin1(name), 0, pixmap);
    // The hot spot is the middle of the picture: one of 32 by 32 points with pixel 16, 16.
    return QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
}

} // namespace

VXFleetDataSource::VXFleetDataSource(QObject* parent, const char* name) : HVDataSource(parent)
{
    // A null name becomes an empty object name.
    setObjectName(QString::fromLatin1(name ? name : ""));
}

void VXFleetDataSource::getLayoutElementIDs(std::vector<int>& ids)
{
    // Ids are appended to what the caller passes in; without a fleet the list stays as it was.
    if (VXPlaymatFleet* fleet = mGameDataSource ? mGameDataSource->getFleet(mSubjectID) : nullptr)
        fleet->appendEntityIDs(ids);
}

QString VXFleetDataSource::getElementText(int elementId, int key)
{
    VXPlaymatBase* element = mGameDataSource ? mGameDataSource->getPlaymatElement(elementId) : nullptr;
    if (!element)
        return QString();
    // The title is asked from the element itself, so it is answered before the property lookup,
    // which could fail.
    if (key == kTitleColumn)
        return element->getDisplayName();
    ValueData* value = nullptr;
    // The art credit column, 24021, is stored under property 20733. Just the lookup uses that key;
    // the switch below still goes by the column.
    const int propertyKey = key == kArtCreditColumn ? kArtCreditKey : key;
    if (!element->getPropertyPointer(propertyKey, value) || !value)
        return QString();
    // These columns return here even when the value has the wrong type, so a raw number never
    // appears where a name belongs.
    switch (key) {
    case kKeywordsColumn: return value->isIntegerListValue() ? keywordNames(value->getValueAsIntegerList()) : QString();
    case kCardTypeColumn:
    case kRarityColumn:
    case kRaceColumn:
    case kClassColumn:
    case kSpecialtyColumn: return value->isIntegerValue() ? enumName(key, value->getValueAsInteger()) : QString();
    case kArtCreditColumn:
        return value->isIntegerValue()
                   ? tr("Illus. by %1").arg(QString::fromStdString(getArtistName(value->getValueAsInteger())))
                   : QString();
    default: break;
    }
    // The remaining columns are shown by the type of their value; a type not handled here gives an
    // empty text.
    if (value->isStringValue())
        return QString::fromStdString(value->getValueAsString());
    if (value->isIntegerValue())
        return QString::number(value->getValueAsInteger());
    if (value->isIntegerListValue())
        return joinedNumbers(value->getValueAsIntegerList());
    return QString();
}

HVCanvasItem* VXFleetDataSource::createSpriteForElement(HVCanvasContainer* container, int elementId)
{
    auto* sprite = new VXEntitySprite(container, this, elementId);
    // The sprite gets the game data source before it is rescaled, and the canvas receives it ready
    // to use.
    sprite->setGameDataSource(mGameDataSource);
    sprite->rescale();
    return sprite;
}

bool VXFleetDataSource::canDrag(int elementId, QObject* source, int extra) const
{
    return mFleetDisplay && mFleetDisplay->canDragElement(elementId);
}

bool VXFleetDataSource::acceptDrop(int elementId, QObject* target, QObject* source, const QPoint& point, int* index)
{
    // A missing index is passed on as -1. The index is read but not changed here.
    return mFleetDisplay && mFleetDisplay->acceptsDrop(elementId, target, source, index ? *index : -1);
}

void VXFleetDataSource::setupDrag(int elementId, QLabel* dragLabel)
{
    // Units leave the label alone; the square is drawn just for the fleet itself, in its player's
    // colour, or blue when the fleet cannot be found.
    if (elementId != mSubjectID || !dragLabel)
        return;
    VXPlaymatFleet* fleet = mGameDataSource ? mGameDataSource->getFleet(mSubjectID) : nullptr;
    QPixmap square(30, 30);
    square.fill(fleet ? fleet->getPlayerColor() : QColor(Qt::blue));
    dragLabel->setPixmap(square);
}

QCursor VXFleetDataSource::dragAcceptCursor(int elementId) const
{
    // The subject id must be tested first, because the lookup below is for units. An id that
    // matches no unit gets the forbidden cursor.
    if (elementId == mSubjectID)
        return pixmapCursor("cursor_fleet");
    VXPlaymatEntity* unit = mGameDataSource ? mGameDataSource->getEntity(elementId) : nullptr;
    if (!unit)
        return QCursor(Qt::ForbiddenCursor);
    return pixmapCursor(unit->isPersona() ? "cursor_persona" : "cursor_single");
}

VXEntitySprite* VXFleetDataSource::unitSprite(int elementId) const
{
    HVCanvasItem* sprite = spriteForElement(elementId);
    // The rtti check must come before the static cast, since the canvas item may be of another
    // kind; such an item counts as no sprite.
    return sprite && sprite->rtti() == VXEntitySprite::kRtti ? static_cast<VXEntitySprite*>(sprite) : nullptr;
}

QString VXFleetDataSource::toolTipText(int elementId, int layoutIndex)
{
    VXEntitySprite* sprite = unitSprite(elementId);
    return sprite ? sprite->toolTipText() : QString();
}

QRect VXFleetDataSource::toolTipRect(int elementId, int layoutIndex)
{
    VXEntitySprite* sprite = unitSprite(elementId);
    // The tip's rectangle is the sprite's right label, while toolTipArea uses the left one.
    // Without a sprite both are null rectangles.
    return sprite ? sprite->getRightLabelRect() : QRect();
}

QRect VXFleetDataSource::toolTipArea(int elementId, int layoutIndex)
{
    VXEntitySprite* sprite = unitSprite(elementId);
    return sprite ? sprite->getLeftLabelRect() : QRect();
}

#include "moc_vxfleetdatasource.cpp"
