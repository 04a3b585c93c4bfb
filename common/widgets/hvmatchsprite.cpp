/*
 * Draws a match's tile into the item's pixmap and keeps up to three button sprites above it.
 * rescale() sets the size and makes the buttons anew, afterPlace() moves them with the tile, and
 * repaint() has the tile drawn again, render() laying the pictures first and the texts over them.
 * The match is looked up by its group id each time rather than held, so one that has gone is found
 * as null. The sprite owns its buttons and deletes them on rescale, removal and destruction.
 */
#include "common/widgets/hvmatchsprite.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/kernel/textcleaning.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobbyservice.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvcanvascontainer.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Repeats the width in baseSize(). The option icons are placed from the right edge by it, so the
// two have to change together.
constexpr int kTileWidth = 169;
constexpr double kPi = 3.1415926535;

// A picture of the container's skin.
QPixmap tilePixmap(const QString& name, const QWidget* container)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(name, HVPixmapFactory::kSkinImage, pixmap, container);
    return pixmap;
}

} // namespace

// The value is written only on success, so a caller's initial value stands when the property is
// absent or not an integer.
bool HVMatchSprite::integerProperty(const Match& match, int key, int& value)
{
    ValueData data;
    if (!match.getSortValue(key, data) || !data.isIntegerValue())
        return false;
    value = data.getValueAsInteger();
    return true;
}

// No buttons are made here: makeButton() asks a virtual method for the pixmap names, and a derived
// class's override is not reached from this constructor.
HVMatchSprite::HVMatchSprite(HVCanvasContainer* container, HVDataSource* dataSource, int groupId)
    : HVCanvasItem(container, dataSource, groupId)
{
}

HVMatchSprite::~HVMatchSprite()
{
    deleteButtons();
}

QString HVMatchSprite::playFormatName(int format) const
{
    return format == 0 ? QCoreApplication::translate("HVLobbyDataSource", "Invalid") : QString();
}

// "Friday Night Draft" has 18 characters and shows as "Friday Night..."; a title of exactly 12
// stays whole.
QString HVMatchSprite::shownTitle(const QString& title)
{
    return title.size() > kTitleLength ? title.left(kTitleLength) + "..." : title;
}

const char* HVMatchSprite::buttonPixmaps(int id) const
{
    switch (id) {
    case kObserveButton:
        return "icon_observers";
    case kJoinButton:
        return "joinbutton";
    default:
        return "infobutton";
    }
}

// Measured from the item's current size, which has to be set first. On 169 by 174 with a button of
// 40 by 20, join goes to (124, 144), information to (5, 144) and observe to (89, 15).
QPoint HVMatchSprite::buttonOffset(int id, const HVButtonSprite& button) const
{
    const int w = getWidth();
    const int h = getHeight();
    switch (id) {
    case kObserveButton:
        return {w - 2 * button.getWidth(), 15};
    case kJoinButton:
        return {w - button.getWidth() - 5, h - button.getHeight() - 10};
    default:
        return {5, h - button.getHeight() - 10};
    }
}

HVButtonSprite* HVMatchSprite::makeButton(int id)
{
    auto* button = new HVButtonSprite(getContainer(), getDataSource(), getElementIndex());
    button->setButtonID(id);
    button->loadPixmaps(buttonPixmaps(id), HVPixmapFactory::kSkinImage);
    button->show();
    return button;
}

void HVMatchSprite::rescale()
{
    HVCanvasItem::rescale();
    const QSize size = baseSize();
    setItemSize(size.width(), size.height());
    // The buttons of an earlier rescale go first, so that none is left behind
    // on the canvas beside the new ones.
    deleteButtons();
    // A match that is not found costs only the observe button; the other two are made regardless.
    const Match* match = LobbyService::instance()->getMatch(getElementIndex());
    if (match && match->allowsObservers())
        mObserveButton = makeButton(kObserveButton);
    mJoinButton = makeButton(kJoinButton);
    mInfoButton = makeButton(kInfoButton);
}

void HVMatchSprite::afterPlace()
{
    const QPoint tile(getX(), getY());
    const int z = static_cast<int>(zValue()) + 1;
    const std::pair<int, HVButtonSprite*> buttons[] = {
        {kObserveButton, mObserveButton}, {kJoinButton, mJoinButton}, {kInfoButton, mInfoButton}};
    for (const auto& [id, button] : buttons) {
        if (!button)
            continue;
        const QPoint at = tile + buttonOffset(id, *button);
        button->placeAt(0, at.x(), at.y(), z);
    }
}

void HVMatchSprite::aboutToBeRemoved()
{
    deleteButtons();
}

// Nulling each pointer lets rescale(), aboutToBeRemoved() and the destructor call this one after
// another without a second delete.
void HVMatchSprite::deleteButtons()
{
    for (HVButtonSprite** button : {&mObserveButton, &mJoinButton, &mInfoButton}) {
        delete *button;
        *button = nullptr;
    }
}

// Format 0 with 2 players, a limit of 4 and 1 observer reads "Invalid - 2/4 (1)". A missing limit
// leaves its place empty, as in "2/".
QString HVMatchSprite::seatLine(const Match& match) const
{
    int format = 0;
    const QString formatText = integerProperty(match, Lobby::kPlayFormatKey, format) ? playFormatName(format) : QString();
    int seats = 0;
    const QString seatsText = integerProperty(match, Lobby::kPlayerLimitKey, seats) ? QString::number(seats) : QString();
    QString line = QString("%1/%2").arg(match.getRoleMembers(kPlayerRole).size()).arg(seatsText);
    const size_t observers = match.getRoleMembers(kObserverRole).size();
    if (observers > 0)
        line += QString(" (%1)").arg(observers);
    return formatText + " - " + line;
}

// Sets the seats' top left corners on a circle of radius 54, a sixth of a half turn apart, so 12
// fill it and a 13th would land on the first. They run from the left by way of the bottom, as y
// grows downward: seat 0 is at (18, 88), seat 3 at (72, 142) and seat 6 at (126, 88).
void HVMatchSprite::drawSeats(QPainter& painter, int players, int seats) const
{
    const QPixmap taken = tilePixmap("seat_good", getContainer());
    const QPixmap open = tilePixmap("seat_open", getContainer());
    for (int seat = 0; seat < seats; ++seat) {
        const double angle = kPi + kPi * seat / 6;
        const int x = 72 + static_cast<int>(54 * static_cast<float>(std::cos(angle)));
        const int y = 88 + static_cast<int>(-54 * static_cast<float>(std::sin(angle)));
        painter.drawPixmap(x, y, seat < players ? taken : open);
    }
}

void HVMatchSprite::drawPictures(QPainter& painter, const Match& match) const
{
    const QWidget* skin = getContainer();
    const QPixmap parchment = tilePixmap("parchment", skin);
    if (!parchment.isNull())
        painter.drawTiledPixmap(QRect(QPoint(0, 0), baseSize()), parchment);
    painter.drawPixmap(0, 0, tilePixmap("lobbyoverlay", skin));
    painter.drawPixmap(25, 40, tilePixmap(match.isStarted() ? "icon_tableclosed" : "icon_tableopen", skin));
    const QPixmap buddy = tilePixmap("icon_buddy", skin);
    const QPixmap guild = tilePixmap("icon_guild", skin);
    const int right = kTileWidth - buddy.width() - 2;
    ValueData options;
    if (match.getSortValue(Lobby::kOptionsKey, options) && options.isIntegerListValue()) {
        if (options.integerListContains(Lobby::kBuddiesOnlyOption))
            painter.drawPixmap(kTileWidth + 18 - 3 * buddy.width(), 15, buddy);
        if (options.integerListContains(Lobby::kGuildOnlyOption))
            painter.drawPixmap(kTileWidth + 18 - 3 * guild.width(), 15, guild);
        if (options.integerListContains(Lobby::kPasswordOption))
            painter.drawPixmap(right, 15, tilePixmap("icon_password", skin));
    }
    int timed = 0;
    if (integerProperty(match, Lobby::kTimedGameKey, timed) && timed != 0)
        painter.drawPixmap(right, 15 + buddy.height(), tilePixmap("icon_timed", skin));
    int seats = 0;
    // Without a player limit this stays 0 and no seat is drawn.
    integerProperty(match, Lobby::kPlayerLimitKey, seats);
    const int players = int(match.getRoleMembers(kPlayerRole).size());
    drawSeats(painter, std::min(players, seats), seats);
}

// The title is cut before it is escaped, so that the 12 characters count shown text and the cut
// cannot fall inside an escape.
void HVMatchSprite::drawTexts(QPixmap& tile, const Match& match) const
{
    ValueData titleValue;
    const QString title = match.getSortValue(Lobby::kTitleKey, titleValue) && titleValue.isStringValue()
                              ? QString::fromStdString(titleValue.getValueAsString())
                              : QString();
    const QString number = QString("#%1").arg(QString::fromStdString(formatServerQualifiedID(match.getGroupID())));
    HVTextEngine* engine = HVTextEngine::instance();
    const QRect device = tile.rect();
    // When rendering cannot begin, the tile keeps its pictures and goes without texts.
    if (!engine->beginRender(&tile, device))
        return;
    const QRgb black = qRgb(0, 0, 0);
    engine->drawText(number, 9, 1, &tile, device, QRect(QPoint(10, 6), QPoint(59, 20)), black,
                     kTextAlignLeft | kTextAlignTop, 0, nullptr, true);
    // Peer text: the title shows as it stands.
    engine->drawText(escapeEngineMarkup(shownTitle(title)), 9, 1, &tile, device, QRect(QPoint(65, 6), QPoint(149, 20)),
                     black, kTextAlignRight | kTextAlignTop, 0, nullptr, true);
    engine->drawText(escapeEngineMarkup(seatLine(match)), 16, 12, &tile, device,
                     QRect(QPoint(45, 60), QPoint(124, 139)), qRgb(255, 255, 255),
                     kTextAlignHCenter | kTextAlignVCenter, 0, nullptr, true);
    engine->endRender(&tile, device);
}

void HVMatchSprite::repaint()
{
    cache();
    renderGuarded();
    HVCanvasItem::repaint();
}

void HVMatchSprite::render()
{
    const Match* match = LobbyService::instance()->getMatch(getElementIndex());
    if (!match)
        return;
    QPixmap& tile = cache();
    tile = QPixmap(baseSize());
    // A fresh QPixmap holds undefined pixels, so it is cleared before anything is drawn on it.
    tile.fill(Qt::transparent);
    {
        // The block ends this painter before the text engine starts on the same pixmap, which
        // takes one painter at a time.
        QPainter painter(&tile);
        drawPictures(painter, *match);
    }
    drawTexts(tile, *match);
    setRendered(true);
}
