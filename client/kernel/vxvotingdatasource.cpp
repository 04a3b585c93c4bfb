/*
 * Builds the canvas of a three-category vote and adds the results as they arrive. buildVotingView
 * makes the summary, the player panels and the title bars from the canvas container and the game
 * data source, so both should be set before it; performLayout then places whatever exists. The
 * votingResultsSet signal brings a winner and a text, which are painted into a result window,
 * stored in the category's slot and laid out. One static table ties category codes, layout indexes
 * and texts together. Tool tips for anything but this source's own items are passed on to the game
 * data source.
 */
#include "client/kernel/vxvotingdatasource.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxplaymatsummary.h"
#include "client/widgets/vxvotinginterface.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/textcleaning.h"
#include "common/ui/hvscreen.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvpixmapsprite.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QPainter>

namespace {

constexpr int kVotingLeftCentred = 65;
constexpr int kVotingTitlePointSize = 22;
constexpr int kVotingBoldFont = 2;
constexpr int kVotingPlainFont = 1;
constexpr QSize kVotingResultSize{233, 55};
constexpr int kVotingAvatarBarLeft = 285;
// With the bar starting at 285, a view 300 wide leaves 15 pixels of bar; a narrower view gets no
// new one.
constexpr int kVotingMinAvatarBarView = 300;

struct VotingCategory {
    int category;
    int layoutIndex;
    const char* title;
    const char* result;
    const char* tip;
};

// The row order matters: buildVotingView and performLayout pair rows by position with their sprite
// arrays, which run power play, alien support, peacekeepers. The layout index, 1 to 3, is also the
// tip index by which the tool tip methods find the row. QT_TRANSLATE_NOOP only marks the strings
// for extraction; votingText translates them when they are used.
constexpr VotingCategory kVotingCategories[] = {
    {VXVotingDataSource::kPowerPlay, 1, QT_TRANSLATE_NOOP("VXVotingDataSource", "Power Play"),
     QT_TRANSLATE_NOOP("VXVotingDataSource", "Wins %1 Power Play"),
     QT_TRANSLATE_NOOP("VXVotingDataSource",
                       "The player who wins the POWER PLAY vote gains The Edge and a choice of various power play "
                       "options. A player who wins 3 Power Play votes wins the game.")},
    {VXVotingDataSource::kAlienSupport, 2, QT_TRANSLATE_NOOP("VXVotingDataSource", "Alien Support"),
     QT_TRANSLATE_NOOP("VXVotingDataSource", "Wins %1 Destiny"),
     QT_TRANSLATE_NOOP("VXVotingDataSource",
                       "The player who wins the ALIEN SUPPORT vote gains Destiny Points. The number of Points gained "
                       "increases as the player wins more ALIEN SUPPORT votes.")},
    {VXVotingDataSource::kPeacekeepers, 3, QT_TRANSLATE_NOOP("VXVotingDataSource", "Peacekeepers"),
     QT_TRANSLATE_NOOP("VXVotingDataSource", "Wins %1 Peacekeeper Ships"),
     QT_TRANSLATE_NOOP("VXVotingDataSource",
                       "The player who wins the PEACEKEEPERS vote gains control of new Peacekeeper cruisers at the "
                       "Vexhall. The number of cruisers gained increases as the player wins more PEACEKEEPER votes.")},
};

const VotingCategory* findCategory(int category)
{
    for (const VotingCategory& each : kVotingCategories) {
        if (each.category == category)
            return &each;
    }
    return nullptr;
}

// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing and
// returns the source text.
QString votingText(const char* text)
{
    return QCoreApplication::translate("VXVotingDataSource", text);
}

} // namespace

VXVotingDataSource::VXVotingDataSource(QObject* parent, const char* name) : HVDataSource(parent)
{
    setObjectName(QString::fromLatin1(name));
}

VXVotingDataSource::~VXVotingDataSource()
{
    // A sprite that was never made is null here, as when no result came in for a category; delete
    // accepts that, hide does not.
    for (HVPixmapSprite* item : {mAvatarBar, mPowerPlayTitle, mPowerPlayResult, mAlienSupportTitle,
                                 mAlienSupportResult, mPeacekeepersTitle, mPeacekeepersResult}) {
        if (item)
            item->hide();
        delete item;
    }
}

void VXVotingDataSource::setGameDataSource(VXGameDataSource* gameDataSource)
{
    // Held in a QPointer, so it turns null when the game data source is destroyed; the methods
    // here test it before calling through it.
    mGameDataSource = gameDataSource;
    if (gameDataSource)
        connect(gameDataSource, &VXGameDataSource::votingResultsSet, this,
                &VXVotingDataSource::handleVotingResultsSet);
}

QString VXVotingDataSource::resultLine(eVotingCategory category, const QString& result)
{
    const VotingCategory* entry = findCategory(category);
    if (!entry)
        return QString();
    // The singular is chosen by comparing text, not a number: "1" gives "Wins 1 Peacekeeper Ship",
    // "2" gives "Wins 2 Peacekeeper Ships". The other categories have one wording for all amounts.
    if (category == kPeacekeepers && result == QLatin1String("1"))
        return votingText(QT_TRANSLATE_NOOP("VXVotingDataSource", "Wins %1 Peacekeeper Ship")).arg(result);
    return votingText(entry->result).arg(result);
}

HVPixmapSprite* VXVotingDataSource::makeTitleBar(const QString& pixmapName, const QString& text, const QColor& colour)
{
    QPixmap picture;
    HVPaintUtils::getPixmap(pixmapName, 0, picture);
    // All three titles ask for the same pixmap, so each draws its text on a deep copy of its own.
    picture = picture.copy();
    if (!picture.isNull()) {
        // QRect takes both corners as inclusive: for a picture 200 wide the box runs from 15 to
        // 184, which leaves 15 pixels free on each side, and 5 rows stay free at the bottom.
        const QRect box(QPoint(15, 0), QPoint(picture.width() - 16, picture.height() - 6));
        HVTextEngine::instance()->drawText(text, kVotingTitlePointSize, kVotingBoldFont, &picture, picture.rect(), box,
                                           colour.rgba(), kVotingLeftCentred);
    }
    // Made even when the picture is null, so callers can use the returned sprite without a check.
    auto* sprite = new HVPixmapSprite(getCanvasContainer(), this, kItemIndex);
    sprite->setPixmap(picture, false);
    return sprite;
}

void VXVotingDataSource::buildVotingView()
{
    mSummary = new VXPlaymatSummary(this, "summary");
    mSummary->setOnGalaxyMap(false);
    mSummary->setMode(VXPlaymatSummary::kVotingMode);
    mSummary->setContainer(getCanvasContainer());
    mSummary->attachToCanvas(mGameDataSource);
    if (HVScreen* screen = ownerScreen())
        connect(screen, &HVScreen::resized, mSummary, &VXPlaymatSummary::handleResize);
    if (mGameDataSource) {
        IntegerList players;
        mGameDataSource->collectPlayerIDs(players, true, true);
        for (int playerID : players) {
            // The vote gets panels of its own, each copying its state from the player's panel in
            // the game data source; a player without one there is left out.
            VXPlaymatPlayer* mapPanel = mGameDataSource->getPlayerByPlayerID(playerID);
            if (!mapPanel)
                continue;
            auto* panel = new VXPlaymatPlayer(this, "player!");
            panel->setOnGalaxyMap(false);
            panel->setAvatarStyle(1);
            panel->setContainer(getCanvasContainer());
            panel->attachToCanvas(mGameDataSource);
            panel->copyStateFrom(*mapPanel);
            mPlayerPanels.append(panel);
        }
    }
    // Addresses of the members, so the loop fills the fields themselves. The titles stay hidden at
    // 0, 0 until performLayout gives them their places.
    HVPixmapSprite** titles[] = {&mPowerPlayTitle, &mAlienSupportTitle, &mPeacekeepersTitle};
    for (int i = 0; i < 3; ++i) {
        const QColor colour = VXVotingInterface::categoryColor(kVotingCategories[i].category);
        *titles[i] = makeTitleBar(QStringLiteral("voting_titlebar"), votingText(kVotingCategories[i].title), colour);
        (*titles[i])->placeAt(kVotingCategories[i].layoutIndex, 0, 0, 1005);
        (*titles[i])->setTipIndex(kVotingCategories[i].layoutIndex);
        (*titles[i])->hide();
    }
    mAvatarBar = new HVPixmapSprite(getCanvasContainer(), this, kItemIndex);
    mAvatarBar->setZValue(100);
    updateAvatarBar();
    updateAllElements();
}

// Repaints the bar to fit the view's current width. When the view is too narrow or the bar is not
// made yet, nothing changes and an earlier picture stays.
void VXVotingDataSource::updateAvatarBar()
{
    const HVCanvasContainer* container = getCanvasContainer();
    const HVCanvasView* view = container ? container->getCanvasView() : nullptr;
    if (!mAvatarBar || !view || view->width() < kVotingMinAvatarBarView)
        return;
    // The bar reaches from x 285 to the right edge: a view 1024 wide gives a bar of 739, placed at
    // 1024 - 739 = 285.
    const int width = view->width() - kVotingAvatarBarLeft;
    QPixmap bar(width, 64);
    bar.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before the finished pixmap goes to the sprite.
        QPainter painter(&bar);
        QPixmap left;
        QPixmap middle;
        HVPaintUtils::getPixmap(QStringLiteral("blueframe_avatar_left_rounded"), 0, left);
        HVPaintUtils::getPixmap(QStringLiteral("blueframe_avatar_middle"), 0, middle);
        painter.drawPixmap(0, 0, left);
        // A missing tile has width 0, with which x would never advance and the loop never end. The
        // last tile may run past the pixmap's edge, where it is clipped.
        if (middle.width() > 0) {
            for (int x = left.width(); x < width; x += middle.width())
                painter.drawPixmap(x, 0, middle);
        }
    }
    mAvatarBar->setPixmap(bar, true);
    mAvatarBar->setPos(view->width() - width, 0);
}

void VXVotingDataSource::performLayout()
{
    clearLayoutRequest();
    HVCanvasContainer* container = getCanvasContainer();
    if (!container)
        return;
    if (mSummary)
        mSummary->layoutSprites();
    for (VXPlaymatPlayer* panel : mPlayerPanels)
        panel->layoutSprites();
    // Splits the height below the titles' top into three bands with 10 between them and 30 left at
    // the bottom. A view 735 high gives (735 - 85 - 20 - 30) / 3 = 200, so the titles stand at y
    // 85, 295 and 505.
    const int gap = (container->getCanvasView()->height() - kTitleTop - 20 - 30) / 3;
    HVPixmapSprite* titles[] = {mPowerPlayTitle, mAlienSupportTitle, mPeacekeepersTitle};
    HVPixmapSprite* results[] = {mPowerPlayResult, mAlienSupportResult, mPeacekeepersResult};
    int y = kTitleTop;
    for (int i = 0; i < 3; ++i) {
        // Titles are null before buildVotingView, results until their category is decided. The
        // step down happens either way, so a missing sprite does not shift the others.
        if (titles[i]) {
            titles[i]->placeAt(kVotingCategories[i].layoutIndex, 5, y, 1005);
            titles[i]->show();
        }
        if (results[i]) {
            // The offsets count from the title's corner: the first result stands at 32, 142.
            results[i]->placeAt(0, 5 + kResultOffsetX, y + kResultOffsetY, 1005);
            results[i]->show();
        }
        y += gap + 10;
    }
    if (mAvatarBar)
        mAvatarBar->show();
}

// Returns the address of the member, so the caller can replace the sprite held there; null for an
// unknown category.
HVPixmapSprite** VXVotingDataSource::resultSlot(eVotingCategory category)
{
    switch (category) {
    case kPowerPlay: return &mPowerPlayResult;
    case kAlienSupport: return &mAlienSupportResult;
    case kPeacekeepers: return &mPeacekeepersResult;
    default: return nullptr;
    }
}

HVPixmapSprite* VXVotingDataSource::getTitleBar(eVotingCategory category) const
{
    switch (category) {
    case kPowerPlay: return mPowerPlayTitle;
    case kAlienSupport: return mAlienSupportTitle;
    case kPeacekeepers: return mPeacekeepersTitle;
    default: return nullptr;
    }
}

HVPixmapSprite* VXVotingDataSource::getResultWindow(eVotingCategory category) const
{
    switch (category) {
    case kPowerPlay: return mPowerPlayResult;
    case kAlienSupport: return mAlienSupportResult;
    case kPeacekeepers: return mPeacekeepersResult;
    default: return nullptr;
    }
}

// Paints the winner's avatar, name and result line into a new window and puts it in the category's
// slot. An unknown player or category leaves the canvas as it was.
void VXVotingDataSource::handleVotingResultsSet(int playerID, eVotingCategory category, const QString& text)
{
    VXPlaymatPlayer* panel = mGameDataSource ? mGameDataSource->getPlayerByPlayerID(playerID) : nullptr;
    HVPixmapSprite** slot = resultSlot(category);
    if (!panel || !slot)
        return;
    QPixmap window(kVotingResultSize);
    window.fill(Qt::transparent);
    HVPaintUtils::drawFrame(QStringLiteral("bluewindow"), 0, &window, window.rect(), nullptr, false);
    {
        // A pixmap takes one active painter at a time, so this one ends with the block, before the
        // text is drawn.
        QPixmap avatar;
        HVPaintUtils::getPixmap(panel->getAvatarPixmapName(), 0, avatar);
        QPainter painter(&window);
        painter.drawPixmap(12, 11, avatar);
    }
    HVTextEngine* engine = HVTextEngine::instance();
    engine->beginRender(&window, window.rect());
    // Player names are the players' own: drawn as they stand, a tag of theirs
    // as its characters.
    engine->drawText(escapeEngineMarkup(panel->getDisplayName()), 14, kVotingBoldFont, &window, window.rect(),
                     QRect(QPoint(60, 11), QPoint(219, 26)), panel->getPlayerColor().rgba(), kVotingLeftCentred, 0,
                     nullptr, true);
    // Only the inserted result is escaped; the translated sentence around it goes to the engine as
    // it is.
    engine->drawText(resultLine(category, escapeEngineMarkup(text)), 12, kVotingPlainFont, &window, window.rect(),
                     QRect(QPoint(60, 29), QPoint(219, 42)), qRgb(255, 255, 255), kVotingLeftCentred, 0, nullptr, true);
    engine->endRender(&window, window.rect());
    // The mask starts fully transparent and the frame's shape is drawn into it. It is set last, so
    // it also trims the avatar and the text.
    QBitmap mask(window.size());
    mask.clear();
    HVPaintUtils::drawFrameMask(QStringLiteral("bluewindow_mask"), 0, &mask, mask.rect(), nullptr, true);
    window.setMask(mask);
    // A second result for the same category replaces the first, so a slot holds at most one
    // window.
    if (*slot) {
        (*slot)->hide();
        delete *slot;
    }
    *slot = new HVPixmapSprite(getCanvasContainer(), this, kItemIndex);
    (*slot)->setPixmap(window, true);
    // The new sprite has no place yet; a full layout positions and shows it.
    performLayout();
}

HVPixmapSprite* VXVotingDataSource::titleForIndex(int layoutIndex) const
{
    for (const VotingCategory& each : kVotingCategories) {
        if (each.layoutIndex == layoutIndex)
            return getTitleBar(each.category);
    }
    return nullptr;
}

QString VXVotingDataSource::toolTipText(int elementId, int layoutIndex)
{
    // Only this source's own sprites carry kItemIndex; other ids are answered by the game data
    // source, or with an empty text when there is none.
    if (elementId != kItemIndex)
        return mGameDataSource ? mGameDataSource->toolTipText(elementId, layoutIndex) : QString();
    for (const VotingCategory& each : kVotingCategories) {
        if (each.layoutIndex == layoutIndex)
            return votingText(each.tip);
    }
    return QString();
}

QRect VXVotingDataSource::toolTipRect(int elementId, int layoutIndex)
{
    if (elementId != kItemIndex)
        return mGameDataSource ? mGameDataSource->toolTipRect(elementId, layoutIndex) : QRect();
    const HVPixmapSprite* title = titleForIndex(layoutIndex);
    // The right and bottom edges lie before the left and top ones, so this rectangle is invalid
    // and covers nothing.
    if (!title)
        return QRect(QPoint(1, 1), QPoint(-1, -1));
    // The tip hangs 5 pixels under the title and 25 in from its left: a title at 5, 85 that is 50
    // high puts it at 30, 140.
    return QRect(static_cast<int>(title->x()) + 25, static_cast<int>(title->y()) + title->getHeight() + 5, 225, 100);
}

#include "moc_vxvotingdatasource.cpp"
