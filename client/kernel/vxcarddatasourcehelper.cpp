/*
 * Gives a card data source its answers for this game: how a card's representation is made and tied
 * to the running match, which sprite and size it gets, and how drags and message links respond.
 * The helper reaches back to its source through getDataSource(), and the casts to HVCardDataSource
 * rely on it serving a card source. The options set beforehand steer sizes, sprite ids and drag
 * answers. A link press shows a tip that the matching release takes away, so both look up the
 * widget in the same way.
 */
#include "client/kernel/vxcarddatasourcehelper.h"

#include "client/kernel/vxcardrep.h"
#include "client/kernel/vxgamedatasource.h"
#include "client/widgets/vxcardsprite.h"
#include "client/ui/vxgamescreen.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvpaintutils.h"
#include "common/messages/messagedb.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvtooltip.h"
#include "rules/game/vxgame.h"

#include <QPixmap>

#include <algorithm>
#include <array>

namespace cardhelper {
namespace {

constexpr std::array kCentredKeys{3,     28,    72,    73,    74,    76,    102,   105,   300,   4039,  4086,
                                  4087,  4088,  20612, 20613, 20614, 20615, 20617, 20618, 20640, 20642, 20650,
                                  20654, 20656, 20657, 20658, 20659, 20660, 20749, 20750, 24051, 24052};
constexpr int kLeftAlignment = 65;
constexpr int kCentredAlignment = 68;
constexpr int kTipWidth = 200;
constexpr int kTipHeight = 50;
constexpr int kTipGap = 5;

// Falls back to the arrow when the pixmap can't be loaded. The hot spot of -1, -1 makes Qt use the
// pixmap's centre.
QCursor pixmapCursor(const char* name)
{
    QPixmap pixmap;
    if (!HVPaintUtils::getPixmap(name, 0, pixmap))
        return QCursor(Qt::ArrowCursor);
    return QCursor(pixmap, -1, -1);
}

} // namespace
} // namespace cardhelper

// The tech costs column shows numbers mixed with icon markup, so it sorts by a key of its own:
// 24063 becomes 24064. Other columns sort by the key they show, and without a source the key is 0.
int VXCardDataSourceHelper::sortKeyForColumn(int column)
{
    HVDataSource* source = getDataSource();
    const int key = source ? source->keyForColumn(column) : 0;
    return key == kTechCostsKey ? kTechCostsSortKey : key;
}

int VXCardDataSourceHelper::cellAlignment(int key)
{
    using namespace cardhelper;
    return std::find(kCentredKeys.begin(), kCentredKeys.end(), key) != kCentredKeys.end() ? kCentredAlignment
                                                                                         : kLeftAlignment;
}

HVCardRep* VXCardDataSourceHelper::createCardRep(int elementId)
{
    return new VXCardRep(elementId);
}

HVCardRep* VXCardDataSourceHelper::makeCardRep(int elementId, int dataId)
{
    // Only the game board's card sources make their representations here;
    // while another screen is shown (or one is being built) the card reads
    // its archetype.
    auto* screen = sMainWindow ? qobject_cast<VXGameScreen*>(sMainWindow->currentScreen()) : nullptr;
    Game* game = screen ? static_cast<Game*>(screen->getGame()) : nullptr;
    auto* rep = new VXCardRep(elementId);
    rep->setGame(game);
    rep->setGameElement(true);
    rep->setDataID(dataId);
    if (screen)
        rep->setGameDataSource(screen->getGameDataSource());
    // A data id that names no card of the match, or any id when there is no game, is itself taken
    // as the archetype id.
    auto* card = game ? dynamic_cast<Card*>(game->getPlayElement(dataId)) : nullptr;
    rep->setArchetypeID(card ? card->getArchetypeID() : dataId);
    // Registered last, so the source receives a representation whose game, data id and archetype
    // are already set.
    if (auto* cards = dynamic_cast<HVCardDataSource*>(getDataSource()))
        cards->registerRep(elementId, dataId, rep);
    return rep;
}

QSize VXCardDataSourceHelper::getCardSize(HVCardRep* rep)
{
    switch (mCardSizeMode) {
    case 0: return QSize(120, 120);
    case 1: return QSize(120, 179);
    default: return QSize(240, 385);
    }
}

HVCanvasItem* VXCardDataSourceHelper::createCardSprite(HVCanvasContainer* container, int elementId)
{
    return new VXCardSprite(container, static_cast<HVCardDataSource*>(getDataSource()), elementId);
}

QCursor VXCardDataSourceHelper::dragAcceptCursor(int elementId) const
{
    using namespace cardhelper;
    return pixmapCursor("cursor_valid");
}

QCursor VXCardDataSourceHelper::dragRefuseCursor(int elementId) const
{
    using namespace cardhelper;
    return pixmapCursor("cursor_target");
}

// With drag feedback on, which is the default, the offset is left untouched and false is returned.
// setupDrag answers by the same flag.
bool VXCardDataSourceHelper::dragOffset(int elementId, const QPoint& point, QPoint& offset) const
{
    if (mDragFeedback)
        return false;
    offset = QPoint(0, 0);
    return true;
}

// Without serial ids, two sprites of the same data id share one sprite id; the counter is for
// sources that don't want the data id used.
int VXCardDataSourceHelper::nextSpriteID(int dataId)
{
    return mSerialSpriteIDs ? HVDataSourceHelper::nextSpriteID(dataId) : dataId;
}

QString VXCardDataSourceHelper::linkText(int elementId, const QString& link)
{
    static const QString prefix = QStringLiteral("msg:");
    if (!link.startsWith(prefix))
        return QString();
    const QStringView digits = QStringView(link).mid(prefix.size());
    // Only a whole decimal id names a message: a malformed one ("msg:",
    // "msg:abc", "msg:+10167", "msg:12x") would read as message 0 and tip
    // the link with that message's text, which has nothing to do with it.
    bool decimal = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
    // toInt also clears the flag on overflow, so "msg:99999999999" passes the digit test but still
    // gives no text.
    const int messageID = decimal ? digits.toInt(&decimal) : 0;
    if (!decimal)
        return QString();
    return QString::fromStdString(MessageDB::instance().getMessage(messageID));
}

// The canvas is preferred and the table is the fallback. A non-null result also proves that there
// is a source, which linkPressed relies on when it uses getDataSource() unchecked.
QWidget* VXCardDataSourceHelper::linkWidget() const
{
    HVDataSource* source = getDataSource();
    if (!source)
        return nullptr;
    if (QWidget* canvas = source->getCanvasContainer())
        return canvas;
    return source->getTableContainer();
}

void VXCardDataSourceHelper::linkPressed(int elementId, const QString& link, const QRect& area)
{
    using namespace cardhelper;
    QWidget* widget = linkWidget();
    if (!widget)
        return;
    const QString text = getDataSource()->linkText(elementId, link);
    if (text.isEmpty())
        return;
    // Two places for the tip, level with the link's top. For a link from x 300 to 379 the right
    // one starts at 384 and the left one at 95, which leaves the gap of 5 before the link.
    const QRect right(QPoint(area.right() + kTipGap, area.top()), QSize(kTipWidth, kTipHeight));
    const QRect left(QPoint(area.left() - kTipGap - kTipWidth, area.top()), QSize(kTipWidth, kTipHeight));
    HVToolTip::showNow(widget, area, text, right, left);
}

void VXCardDataSourceHelper::linkReleased(int elementId, const QString& link, const QRect& area)
{
    QWidget* widget = linkWidget();
    if (!widget)
        return;
    // The area must be the one given to linkPressed, since the tip was registered for that widget
    // and area.
    HVToolTip::hide();
    HVToolTip::remove(widget, area);
}

void VXCardDataSourceHelper::handleSetCardTarget(int elementID, int targetID, bool flag)
{
    auto* source = static_cast<HVCardDataSource*>(getDataSource());
    if (!source)
        return;
    if (auto* rep = dynamic_cast<VXCardRep*>(source->getRepForElement(elementID)))
        rep->setTargetID(targetID);
    else
        qDebug("Couldn't get cardRep in handleSetCardTarget");
    // The sprite is refreshed even when no representation was found; the target must be stored
    // first for the refresh to see it.
    source->updateElement(elementID, kTargetKey);
}

// The helper is created without a parent, so the caller has to hand it to an owner. Drag feedback
// keeps its default.
VXCardDataSourceHelper* VXCardDataSourceHelper::makeSerial(int cardSizeMode, bool dropAllowed)
{
    auto* helper = new VXCardDataSourceHelper();
    helper->setCardSizeMode(cardSizeMode);
    helper->setDropAllowed(dropAllowed);
    helper->setSerialSpriteIDs(true);
    return helper;
}

#include "moc_vxcarddatasourcehelper.cpp"
