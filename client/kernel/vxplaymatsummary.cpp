/*
 * Draws the fixed frame round the board view, with the turn phase, the war state, the local
 * player's tech amounts, the zoom buttons and rows of card icons. Signals of the data source
 * change stored values and redraw the items concerned, while a layout creates missing items and
 * then places them all relative to the view's origin. Values are kept apart from the items showing
 * them, so a signal may come before the items exist. The mode decides which items are made: battle
 * mode has only the border, and galaxy mode alone has zoom buttons and card icons.
 */
#include "client/kernel/vxplaymatsummary.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymatplayer.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvpixmapsprite.h"
#include "common/widgets/hvtextsprite.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kCentred = 68;
constexpr int kLabelPointSize = 9;
constexpr int kLabelFontId = 2;
// Cards of these two types, found in the galaxy, get an icon in the column on the right.
constexpr int kModificationCardType = 20013;
constexpr int kMarkerCardType = 20022;
// A card icon's square and the gap to the next one in the column.
constexpr int kIconStep = 26;

// One tech amount: the player property it follows, its picture and its tip. The position in the
// table is also the index into the arrays of icons, counts and values.
struct Tech {
    int key;
    const char* icon;
    int tipIndex;
    const char* tip;
};

// The tip indexes must run on from 10 in table order, because ownLabelRect subtracts 10 to find
// the count item. The keys follow no such order: 24004 stands at position 1, so a key has to be
// searched for.
constexpr Tech kTechs[VXPlaymatSummary::kTechCount] = {
    {24000, "tech_order", 10, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Amount of Order Tech you have to spend.")},
    {24004, "tech_mind", 11, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Amount of Mind Tech you have to spend.")},
    {24005, "tech_life", 12, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Amount of Life Tech you have to spend.")},
    {24001, "tech_cyber", 13, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Amount of Cyber Tech you have to spend.")},
    {24002, "tech_entropy", 14, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Amount of Entropy Tech you have to spend.")},
};

struct ZoomButton {
    int id;
    const char* pixmap;
    int tipIndex;
    const char* tip;
};

// createItems pairs these entries by position with its own list of button members, so both must
// keep the order in, out, reset. The tip indexes are matched again in ownLabelRect.
constexpr ZoomButton kZoomButtons[] = {
    {VXPlaymatSummary::kZoomInButton, "button_zoom_in", 31, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Zoom in.")},
    {VXPlaymatSummary::kZoomOutButton, "button_zoom_out", 30, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Zoom out.")},
    {VXPlaymatSummary::kZoomResetButton, "button_zoom_reset", 32,
     QT_TRANSLATE_NOOP("VXPlaymatSummary", "Reset centering of the map.")},
};

struct PhaseName {
    int phase;
    const char* name;
};

constexpr PhaseName kPhaseNames[] = {
    {20028, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Beginning of Turn")},
    {20029, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Deploy Phase")},
    {20030, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Movement Phase")},
    {20031, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Combat Phase")},
    {20032, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Bombing Phase")},
    {20034, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Production Phase")},
    {20035, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Destiny Phase")},
    {20036, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Draw Phase")},
    {20037, QT_TRANSLATE_NOOP("VXPlaymatSummary", "End of Turn")},
    {20038, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Voting Phase")},
    {20040, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Planning Phase")},
    {20042, QT_TRANSLATE_NOOP("VXPlaymatSummary", "Game Over")},
};

// Phases that leave the label as it is.
constexpr int kUnlabelledPhases[] = {0, 27, 41, 20033, 20039, 20047, 20048};

// The context has to be the one given to QT_TRANSLATE_NOOP in the tables, or the lookup finds no
// translation.
QString summaryText(const char* text)
{
    return QCoreApplication::translate("VXPlaymatSummary", text);
}

} // namespace

VXPlaymatSummary::VXPlaymatSummary(QObject* parent, const char* name) : VXPlaymatBase(parent, name)
{
    mElementID = kSummaryElementID;
}

VXPlaymatSummary::~VXPlaymatSummary()
{
    // Items the mode never called for are still null here, which delete accepts. The card icons
    // are held in their own lists, as these are emptied and refilled during play.
    QList<HVCanvasItem*> items = {mWarPeaceLabel, mWarPeaceIcon, mUpperLeftPiece, mLeftEdge,     mLowerLeftPiece,
                                  mBottomEdge,    mLowerRightPiece, mRightEdge,   mUpperRightPiece, mTopEdge,
                                  mZoomFrame,     mZoomInButton,  mZoomOutButton, mZoomResetButton};
    items.append(QList<HVCanvasItem*>(mTechCounts.begin(), mTechCounts.end()));
    items.append(QList<HVCanvasItem*>(mTechIcons.begin(), mTechIcons.end()));
    for (HVCanvasItem* item : items)
        delete item;
    deleteIcons(mModificationIcons);
    deleteIcons(mAbilityIcons);
}

// Clearing after the deletion keeps placeItems from walking over dangling pointers.
void VXPlaymatSummary::deleteIcons(QList<HVPixmapSprite*>& icons)
{
    qDeleteAll(icons);
    icons.clear();
}

void VXPlaymatSummary::attachToCanvas(VXGameDataSource* dataSource)
{
    VXPlaymatBase::attachToCanvas(dataSource);
    if (!dataSource)
        return;
    connect(dataSource, &VXGameDataSource::phaseTurnChange, this, &VXPlaymatSummary::handlePhaseTurnChange);
    connect(dataSource, &VXGameDataSource::modifyPlayerAttribute, this,
            &VXPlaymatSummary::handleModifyPlayerAttribute);
    connect(dataSource, &VXGameDataSource::atWarSet, this, &VXPlaymatSummary::handleAtWarSet);
    // The signal reports later changes only, so the present state is fetched once by hand. The
    // tech amounts are fetched below for the same reason, and that call uses mDataSource
    // unchecked, hence its place after the null test.
    handleAtWarSet(dataSource->isAtWar());
    takeLocalTechValues();
    connect(dataSource, &VXGameDataSource::activatedAbilitiesUpdated, this,
            &VXPlaymatSummary::handleActivatedAbilitiesUpdated);
}

// An empty name leaves the item without a picture, for callers that compose or stretch one later.
HVPixmapSprite* VXPlaymatSummary::pixmapItem(const QString& name, int z, int tipIndex)
{
    auto* item = new HVPixmapSprite(mContainer, mDataSource, mElementID);
    item->setZValue(z);
    item->setTipIndex(tipIndex);
    if (!name.isEmpty())
        item->setPixmapName(name, 0, false);
    return item;
}

// Each group is guarded by a pointer of its own, so every layout may call this and only missing
// items are made. The border pictures are chosen by the mode at their first creation and are not
// swapped afterwards.
void VXPlaymatSummary::createItems()
{
    const bool labelled = mMode != kBattleMode;
    if (labelled && !mWarPeaceLabel) {
        mWarPeaceLabel = pixmapItem(QString(), 110);
        drawPhaseLabel();
    }
    if (labelled && !mWarPeaceIcon) {
        mWarPeaceIcon = pixmapItem(QString(), 110, kWarPeaceTip);
        // Uses the war state already stored, which a signal may have set before the icon existed.
        drawWarPeaceIcon(false);
    }
    if (!mUpperLeftPiece) {
        mUpperLeftPiece = pixmapItem(labelled ? "blueframe_war_peace_left" : "blueframe_ul", 100);
        mLowerLeftPiece = pixmapItem(labelled ? "blueframe_tech" : "blueframe_ll", 100);
        mLowerRightPiece = pixmapItem("blueframe_lr", 100);
        mUpperRightPiece = pixmapItem("blueframe_avatar_right", 100);
        // The edges lie at 99, one below the corner pieces at 100, so the corners cover the ends
        // of the strips.
        mLeftEdge = pixmapItem(QString(), 99);
        mLeftEdge->setPixmapName("blueframe_left", 0, false);
        mBottomEdge = pixmapItem(QString(), 99);
        mBottomEdge->setPixmapName("blueframe_bottom", 0, false);
        mRightEdge = pixmapItem(QString(), 99);
        mRightEdge->setPixmapName("blueframe_right", 0, false);
        mTopEdge = pixmapItem(QString(), 99);
        mTopEdge->setPixmapName("blueframe_top", 0, false);
    }
    // The first icon stands for all five, as the loop makes icons and counts together.
    if (labelled && !mTechIcons[0]) {
        for (int i = 0; i < kTechCount; ++i) {
            mTechIcons[i] = pixmapItem(kTechs[i].icon, 110, kTechs[i].tipIndex);
            auto* amount = new HVTextSprite(mContainer, mDataSource, mElementID);
            amount->setTextFlags(kCentred);
            amount->setColor(Qt::white);
            amount->setFontId(2);
            amount->setPointSize(11);
            amount->setItemSize(24, 22);
            amount->setZValue(110);
            amount->setTipIndex(kTechs[i].tipIndex);
            // Starts from the stored amount, since setTechValue can run before there is a count
            // item to write to.
            amount->setText(QString::number(mTechValues[i]));
            mTechCounts[i] = amount;
        }
    }
    if (mMode == kGalaxyMode && !mZoomFrame) {
        // The unique connection keeps one click from being handled twice should this block run
        // again.
        if (mContainer)
            connect(mContainer, &HVCanvasContainer::buttonClicked, this, &VXPlaymatSummary::handleCanvasButtonClicked,
                    Qt::UniqueConnection);
        // The frame lies at 1010 and its buttons at 1020, so that it does not cover them.
        mZoomFrame = pixmapItem("blueframe_zoom", 1010);
        HVButtonSprite** buttons[] = {&mZoomInButton, &mZoomOutButton, &mZoomResetButton};
        for (int i = 0; i < 3; ++i) {
            auto* button = new HVButtonSprite(mContainer, mDataSource, mElementID);
            button->setZValue(1020);
            button->setButtonID(kZoomButtons[i].id);
            button->setTipIndex(kZoomButtons[i].tipIndex);
            button->loadPixmaps(kZoomButtons[i].pixmap, 0);
            *buttons[i] = button;
        }
    }
}

// Scaling is done only when the size changed or nothing is rendered yet; a mere move of the view
// just repositions the strip. It starts from the named source picture each time, so repeated
// resizing does not degrade the result.
void VXPlaymatSummary::stretchEdge(HVPixmapSprite* edge, int x, int y, int width, int height)
{
    if (edge->getWidth() != width || edge->getHeight() != height || !edge->isRendered()) {
        QPixmap picture;
        HVPaintUtils::getPixmap(edge->pixmapName(), 0, picture);
        if (!picture.isNull())
            picture = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        edge->setPixmap(picture, false);
        edge->setItemSize(width, height);
    }
    edge->setPos(x, y);
    edge->show();
}

// Needs createItems to have run, because the corner and edge pieces are used without a null test.
// Positions are offsets from the view's origin on the map, so the frame stays put on the screen
// while the map moves beneath it. Without a view the width and height count as 0.
void VXPlaymatSummary::placeItems()
{
    const QPoint o = getViewOrigin();
    const HVCanvasView* view = mContainer ? mContainer->getCanvasView() : nullptr;
    const int w = view ? view->width() : 0;
    const int h = view ? view->height() : 0;
    // Skips items the mode did not create, such as the label in battle mode.
    auto place = [](HVCanvasItem* item, int x, int y) {
        if (!item)
            return;
        item->setPos(x, y);
        item->show();
    };
    place(mWarPeaceLabel, o.x() + 63, o.y());
    place(mWarPeaceIcon, o.x() + 4, o.y() + 2);
    place(mUpperLeftPiece, o.x(), o.y());
    stretchEdge(mLeftEdge, o.x(), o.y(), 5, h);
    const int lowerLeftY = o.y() + h - mLowerLeftPiece->getHeight();
    place(mLowerLeftPiece, o.x(), lowerLeftY);
    stretchEdge(mBottomEdge, o.x(), o.y() + h - 5, w, 5);
    place(mLowerRightPiece, o.x() + w - mLowerRightPiece->getWidth(), o.y() + h - mLowerRightPiece->getHeight());
    stretchEdge(mRightEdge, o.x() + w - 5, o.y(), 5, h);
    place(mUpperRightPiece, o.x() + w - mUpperRightPiece->getWidth(), o.y());
    stretchEdge(mTopEdge, o.x(), o.y(), w, 5);
    for (int i = 0; i < kTechCount; ++i) {
        // The pairs stand 50 apart with the count 25 right of its icon: the third icon is at 107
        // and its count at 132 from the left.
        place(mTechIcons[i], o.x() + 7 + 50 * i, lowerLeftY + 11);
        place(mTechCounts[i], o.x() + 32 + 50 * i, lowerLeftY + 11);
    }
    if (mZoomFrame) {
        const int zx = o.x() + w - mZoomFrame->getWidth();
        // Centres the zoom frame 130 below the top of the view: a frame 90 high starts at 85.
        const int zy = o.y() + 130 - mZoomFrame->getHeight() / 2;
        place(mZoomFrame, zx, zy);
        place(mZoomInButton, zx + 5, zy + 16);
        place(mZoomResetButton, zx + 5, zy + 39);
        place(mZoomOutButton, zx + 5, zy + 62);
    }
    // The black hole's picture is pinned in the view's lower right corner,
    // where the row of the cards with abilities and the column of the cards
    // played on the map began too, so that their first icons lay under the
    // picture: the row starts left of the black hole, the column above it,
    // and neither meets it or the other.
    const QSize hole = blackHoleSize();
    // With a view 1000 wide and a black hole 120 wide the row starts at 1000 - 146 = 854 from the
    // left; without a black hole the minimum of 106 gives 894.
    const int rowStart = o.x() + w - std::max(106, hole.width() + kIconStep);
    int x = rowStart;
    int y = o.y() + h - 32;
    for (HVPixmapSprite* icon : mAbilityIcons) {
        place(icon, x, y);
        x -= 26;
        // The row grows leftwards and continues 32 higher once the next icon would stand left of
        // 300, which keeps it clear of the tech counts ending at 256. Starting at 854, the 22nd
        // icon stands at 308 and the 23rd opens a new row.
        if (x - o.x() < 300) {
            y -= 32;
            x = rowStart;
        }
    }
    // The smaller value is the higher place on the screen. In a view 700 high with a black hole
    // 120 high this is min(604, 554) = 554; without one it is 604.
    const int columnStart = std::min(o.y() + h - 96, o.y() + h - hole.height() - kIconStep);
    x = o.x() + w - 32;
    y = columnStart;
    for (HVPixmapSprite* icon : mModificationIcons) {
        place(icon, x, y);
        y -= kIconStep;
        // The column grows upwards and stops short of 200 from the top, below the middle of the
        // zoom frame at 130. From 554 it holds 14 icons, the last at 216, before the next column
        // begins 32 further left.
        if (y - o.y() < 200) {
            x -= 32;
            y = columnStart;
        }
    }
}

// Gives a zero size when there is no game or no star system for the black hole's id; placeItems
// then falls back on its minimum distances of 106 and 96.
QSize VXPlaymatSummary::blackHoleSize() const
{
    const auto* game = mDataSource ? dynamic_cast<VXGame*>(mDataSource->getGame()) : nullptr;
    const VXPlaymatNode* hole = game ? mDataSource->getStarSystem(game->getBlackHoleID()) : nullptr;
    return hole ? itemSize(hole->getSprite()) : QSize(0, 0);
}

void VXPlaymatSummary::layoutSprites()
{
    // Creation has to come first, as placeItems relies on the border pieces. New card icons also
    // get their position and become visible through this call.
    createItems();
    placeItems();
}

QPoint VXPlaymatSummary::getPosition() const
{
    // The same offset at which placeItems puts the phase label.
    return getViewOrigin() + QPoint(63, 0);
}

QPoint VXPlaymatSummary::itemPosition(const HVCanvasItem* item) const
{
    // Canvas coordinates are fractional; the cast drops the fraction.
    return QPoint(static_cast<int>(item->x()), static_cast<int>(item->y()));
}

QPoint VXPlaymatSummary::getWarPeaceIconCentre() const
{
    // Battle mode has no such icon, and the origin is returned instead.
    if (!mWarPeaceIcon)
        return QPoint(0, 0);
    return itemPosition(mWarPeaceIcon) + QPoint(mWarPeaceIcon->getWidth() / 2, mWarPeaceIcon->getHeight() / 2);
}

// The result is null for an unknown id, and also for a known one while the zoom buttons have not
// been created.
HVButtonSprite* VXPlaymatSummary::getZoomButton(int buttonID) const
{
    switch (buttonID) {
    case kZoomInButton: return mZoomInButton;
    case kZoomOutButton: return mZoomOutButton;
    case kZoomResetButton: return mZoomResetButton;
    default: return nullptr;
    }
}

QString VXPlaymatSummary::getInfoText(int layoutIndex) const
{
    if (layoutIndex == kWarPeaceTip)
        return mAtWar ? tr("The galaxy is at <b>war</b>.") : tr("The galaxy is at peace.");
    for (const Tech& tech : kTechs) {
        if (tech.tipIndex == layoutIndex)
            return summaryText(tech.tip);
    }
    for (const ZoomButton& button : kZoomButtons) {
        if (button.tipIndex == layoutIndex)
            return summaryText(button.tip);
    }
    return VXPlaymatBase::getInfoText(layoutIndex);
}

// The place of a tip for the summary's own items, in map coordinates; the two callers convert it
// to the view. A null rectangle means that the index is not one of ours or its item does not
// exist, and the callers then ask the base class.
QRect VXPlaymatSummary::ownLabelRect(int layoutIndex) const
{
    if (layoutIndex == kWarPeaceTip && mWarPeaceIcon) {
        const QPoint icon = itemPosition(mWarPeaceIcon);
        return QRect(icon + QPoint(mWarPeaceIcon->getWidth(), 45), QSize(250, 10));
    }
    // The index maps straight onto the array, so 13 reads mTechCounts[3]. This holds only while
    // kTechs keeps its order.
    if (layoutIndex >= 10 && layoutIndex <= 14 && mTechCounts[layoutIndex - 10]) {
        const QPoint amount = itemPosition(mTechCounts[layoutIndex - 10]);
        // The last count gets a narrower and taller rectangle that is set further up and left:
        // with the count at 232 it spans 150 from 182, where the others span 350.
        if (layoutIndex == 14)
            return QRect(amount - QPoint(50, 65), QSize(150, 40));
        return QRect(amount - QPoint(20, 40), QSize(350, 10));
    }
    if (layoutIndex >= 30 && layoutIndex <= 32) {
        const HVButtonSprite* button = layoutIndex == 30   ? mZoomOutButton
                                       : layoutIndex == 31 ? mZoomInButton
                                                           : mZoomResetButton;
        if (button)
            return QRect(itemPosition(button) + QPoint(button->getWidth() + 3, 0), QSize(150, 10));
    }
    return QRect();
}

QRect VXPlaymatSummary::getRightLabelRect(int layoutIndex) const
{
    // Left and right labels share one rectangle, so the tip of an own item appears in the same
    // place on either side.
    const QRect own = ownLabelRect(layoutIndex);
    return own.isNull() ? VXPlaymatBase::getRightLabelRect(layoutIndex) : mapRectToView(own);
}

QRect VXPlaymatSummary::getLeftLabelRect(int layoutIndex) const
{
    const QRect own = ownLabelRect(layoutIndex);
    return own.isNull() ? VXPlaymatBase::getLeftLabelRect(layoutIndex) : mapRectToView(own);
}

// Composes the label from a tiled background as wide as the text and a closing piece at its right.
// With a text 120 wide and a closing piece of 30 the pixmap is 150 wide, the text is centred in
// the first 120 and the piece starts at 120.
void VXPlaymatSummary::drawPhaseLabel()
{
    if (!mWarPeaceLabel)
        return;
    HVTextEngine* engine = HVTextEngine::instance();
    // The large area only gives the text room to be measured; just the resulting width is used.
    const QRect text = engine->boundingRect(mPhaseTurnText, kLabelPointSize, kLabelFontId, kCentred,
                                            QRect(0, 0, 1000, 100));
    QPixmap stretch, right;
    HVPaintUtils::getPixmap(QStringLiteral("blueframe_war_peace_stretch"), 0, stretch);
    HVPaintUtils::getPixmap(QStringLiteral("blueframe_war_peace_right"), 0, right);
    // At least one pixel each way, since a painter cannot begin on a null pixmap.
    const int width = std::max(text.width() + right.width(), 1);
    const int height = std::max(stretch.height(), 1);
    QPixmap label(width, height);
    label.fill(Qt::transparent);
    {
        // The enclosing scope ends this painter before the text engine is handed the same pixmap,
        // as a paint device takes only one active painter at a time.
        QPainter painter(&label);
        if (!stretch.isNull())
            painter.drawTiledPixmap(QRect(0, 0, width - right.width(), height), stretch);
        painter.drawPixmap(width - right.width(), 0, right);
    }
    if (!mPhaseTurnText.isEmpty())
        engine->drawText(mPhaseTurnText, kLabelPointSize, kLabelFontId, &label, label.rect(),
                         QRect(0, 0, width - right.width(), height), QColor(Qt::white).rgba(), kCentred);
    mWarPeaceLabel->setPixmap(label, true);
}

void VXPlaymatSummary::drawWarPeaceIcon(bool render)
{
    if (mWarPeaceIcon)
        mWarPeaceIcon->setPixmapName(mAtWar ? QStringLiteral("icon_war") : QStringLiteral("icon_peace"), 0, render);
}

void VXPlaymatSummary::handlePhaseTurnChange(ePhaseID phase, int turn)
{
    // Returning here keeps the whole old text, so the turn number is not refreshed by these phases
    // either.
    if (std::find(std::begin(kUnlabelledPhases), std::end(kUnlabelledPhases), phase) != std::end(kUnlabelledPhases))
        return;
    // The start of a turn rebuilds the column of card icons; 0 is the one argument that handler
    // accepts for a rebuild.
    if (phase == 20028)
        handleModificationsUpdated(0);
    const auto found = std::find_if(std::begin(kPhaseNames), std::end(kPhaseNames),
                                    [phase](const PhaseName& entry) { return entry.phase == phase; });
    // A phase found in neither table leaves the name empty but still shows the turn. Phase 20030
    // in turn 4 gives "Movement Phase (Turn 4)".
    const QString name = found == std::end(kPhaseNames) ? QString() : summaryText(found->name);
    mPhaseTurnText = tr("%1 (Turn %2)").arg(name).arg(turn);
    drawPhaseLabel();
}

void VXPlaymatSummary::handleModifyPlayerAttribute(int playerID, ePropertyKey key, const ValueData* value)
{
    // Changes of other players and values that are not integers are dropped, as the frame shows
    // the local player's amounts only.
    if (!mDataSource || playerID != mDataSource->getMyPlayerID() || !value || !value->isIntegerValue())
        return;
    for (int i = 0; i < kTechCount; ++i) {
        // A key outside the table matches nothing and is ignored; 24005 sets the amount at index
        // 2.
        if (kTechs[i].key == key)
            setTechValue(i, value->getValueAsInteger());
    }
}

// The amounts change only with an attribute change of the local player, and
// a summary made during the match (the voting and the battle views make
// theirs when they open) would show 0 until the next one: it starts from the
// amounts the local player's panel on the board keeps.
void VXPlaymatSummary::takeLocalTechValues()
{
    const VXPlaymatPlayer* local = mDataSource->getPlayerByPlayerID(mDataSource->getMyPlayerID());
    if (!local)
        return;
    for (int i = 0; i < kTechCount; ++i) {
        // A property the panel does not hold leaves the stored amount as it was.
        if (local->hasProperty(kTechs[i].key))
            setTechValue(i, local->getIntProperty(kTechs[i].key));
    }
}

void VXPlaymatSummary::setTechValue(int index, int value)
{
    // Stored even when no count item exists yet; createItems reads it from here.
    mTechValues[index] = value;
    if (mTechCounts[index])
        mTechCounts[index]->setText(QString::number(value));
}

void VXPlaymatSummary::handleAtWarSet(bool atWar)
{
    mAtWar = atWar;
    drawWarPeaceIcon(true);
}

void VXPlaymatSummary::handleCanvasButtonClicked(int elementIndex, int buttonID)
{
    // The container's signal carries the element id of the button's owner, so clicks on buttons of
    // other board objects are turned away here.
    if (elementIndex != mElementID)
        return;
    switch (buttonID) {
    // The zero timer runs the action from the event loop once the click has been dealt with, so
    // the board is not laid out anew in the middle of the button's own event. With this object as
    // the context, a pending call is dropped if the summary is destroyed first.
    case kZoomInButton: QTimer::singleShot(0, this, &VXPlaymatSummary::handleZoomInButtonClicked); break;
    case kZoomOutButton: QTimer::singleShot(0, this, &VXPlaymatSummary::handleZoomOutButtonClicked); break;
    case kZoomResetButton: QTimer::singleShot(0, this, &VXPlaymatSummary::handleResetButtonClicked); break;
    default: break;
    }
}

void VXPlaymatSummary::handleZoomInButtonClicked()
{
    if (mDataSource)
        mDataSource->zoomBy(120);
}

void VXPlaymatSummary::handleZoomOutButtonClicked()
{
    if (mDataSource)
        mDataSource->zoomBy(-120);
}

void VXPlaymatSummary::handleResetButtonClicked()
{
    if (!mDataSource)
        return;
    mDataSource->setPanOffset(QPoint(0, 0));
    mDataSource->setScrollPosition(QPoint(0, 0), false);
    // Comes last, so that the layout already works with the cleared offset and scroll position.
    mDataSource->performLayout();
}

void VXPlaymatSummary::handleResize()
{
    drawWarPeaceIcon(true);
}

// Makes an icon under the card's element id instead of the summary's. It uses mDataSource
// unchecked, so callers must have obtained the card through it, and they put the icon into a list
// that deletes it later.
HVPixmapSprite* VXPlaymatSummary::cardIcon(Card* card)
{
    auto* icon = new HVPixmapSprite(mContainer, mDataSource, card->getElementID());
    icon->setZValue(100);
    // The icon answers the view's hit test, so that a click on it selects
    // its card and the side panel shows what holds the card (its system, or
    // its unit's fleet); a pixmap sprite left to its default is passed
    // through, and the click fell on the map's background, the galaxy.
    icon->setHittable(true);
    std::string imageName;
    card->getModifierText(imageName);
    const QImage image = mDataSource->loadSmallImage(QString::fromStdString(imageName));
    // At 24 pixels square the icon leaves a gap of 2 in the step of 26.
    icon->setPixmap(QPixmap::fromImage(image.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), false);
    return icon;
}

void VXPlaymatSummary::handleModificationsUpdated(int elementID)
{
    VXPlaymatBase::handleModificationsUpdated(elementID);
    // Only the call for element 0 rebuilds the column; updates of single elements go no further
    // than the base class.
    if (elementID != 0 || mMode != kGalaxyMode)
        return;
    // The old icons go before the galaxy is looked up, so without a game the column ends up empty.
    deleteIcons(mModificationIcons);
    auto* game = mDataSource ? dynamic_cast<VXGame*>(mDataSource->getGame()) : nullptr;
    VXCard* galaxy = game ? game->getGalaxy() : nullptr;
    if (!galaxy)
        return;
    CardList contained;
    galaxy->collectAllCards(contained);
    for (Card* card : contained) {
        // The galaxy itself is left out, should the collected list contain it.
        if (card != galaxy && (card->isCardType(kModificationCardType) || card->isCardType(kMarkerCardType)))
            mModificationIcons.append(cardIcon(card));
    }
    layoutSprites();
}

void VXPlaymatSummary::handleActivatedAbilitiesUpdated(const IntegerList& ids)
{
    if (mMode != kGalaxyMode)
        return;
    // The ids given replace the whole row, so an empty list clears it.
    deleteIcons(mAbilityIcons);
    Game* game = mDataSource ? mDataSource->getGame() : nullptr;
    for (int id : ids) {
        // Without a game each lookup yields null, so cardIcon is not reached with a null data
        // source.
        auto* card = game ? dynamic_cast<VXCard*>(game->getPlayElement(id)) : nullptr;
        if (!card) {
            qDebug("Got an invalid card %d in handleActivatedAbilitiesUpdated", id);
            return;
        }
        mAbilityIcons.append(cardIcon(card));
    }
    layoutSprites();
}

#include "moc_vxplaymatsummary.cpp"
