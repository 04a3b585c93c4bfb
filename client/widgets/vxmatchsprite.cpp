/*
 * Paints the lobby tile of one match into the sprite's cached pixmap. render() looks the match up
 * by the sprite's element index, lays down the table picture and then adds the texts, the access
 * icons, the seats and the avatar of the first player. The texts go through the text engine and
 * the rest through a QPainter, one after the other on the same pixmap. The button methods supply
 * the picture names and positions for the tile's buttons.
 */
#include "client/widgets/vxmatchsprite.h"

#include "client/kernel/vxlobbydatasource.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/kernel/textcleaning.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobbyservice.h"
#include "common/widgets/hvcanvascontainer.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kIconsY = 55;
constexpr int kFirstIconX = 140;
constexpr int kIconGap = 2;

QPixmap plainPicture(const QString& name, const QWidget* container)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(name, HVPixmapFactory::kGeneralImage, pixmap, container);
    return pixmap;
}

} // namespace

VXMatchSprite::VXMatchSprite(HVCanvasContainer* container, HVDataSource* dataSource, int groupId)
    : HVMatchSprite(container, dataSource, groupId)
{
}

QString VXMatchSprite::playFormatName(int format) const
{
    return VXLobbyDataSource::playFormatName(format);
}

QString VXMatchSprite::shownTitle(const QString& title)
{
    // A title of 25 characters comes out as its first 20 and three dots, 23 in all; one of exactly
    // 20 stays whole.
    return title.size() > kShownTitleLength ? title.left(kShownTitleLength) + "..." : title;
}

const char* VXMatchSprite::buttonPixmaps(int id) const
{
    // An id other than observe or join gets the info picture here and the info position in
    // buttonOffset(), so the two switches have to stay in step.
    switch (id) {
    case kObserveButton:
        return "button_observe";
    case kJoinButton:
        return "button_join";
    default:
        return "button_info";
    }
}

QPoint VXMatchSprite::buttonOffset(int id, const HVButtonSprite&) const
{
    switch (id) {
    case kObserveButton:
        return {135, 26};
    case kJoinButton:
        return {97, 0};
    default:
        return {171, 26};
    }
}

QString VXMatchSprite::seatLine(const Match& match) const
{
    int seats = 0;
    integerProperty(match, Lobby::kPlayerLimitKey, seats);
    // Two players at a table for four with one observer give "2/4 (1) - " and then the format's
    // name.
    QString line = QString("%1/%2").arg(match.getRoleMembers(kPlayerRole).size()).arg(seats);
    const size_t observers = match.getRoleMembers(kObserverRole).size();
    if (observers > 0)
        line += QString(" (%1)").arg(observers);
    int format = 0;
    // When the format cannot be read the line still ends in " - ", with nothing after it.
    return line + " - " + (integerProperty(match, Lobby::kPlayFormatKey, format) ? playFormatName(format) : QString());
}

void VXMatchSprite::drawTexts(QPixmap& tile, const Match& match) const
{
    ValueData titleValue;
    // A missing title or one that is not a string is drawn as empty text rather than dropping the
    // tile.
    const QString title = match.getSortValue(Lobby::kTitleKey, titleValue) && titleValue.isStringValue()
                              ? QString::fromStdString(titleValue.getValueAsString())
                              : QString();
    const QString number = QString("#%1").arg(QString::fromStdString(formatServerQualifiedID(match.getGroupID())));
    HVTextEngine* engine = HVTextEngine::instance();
    const QRect device = tile.rect();
    // If the engine cannot start, the tile goes without its texts, while render() still adds the
    // icons, seats and avatar.
    if (!engine->beginRender(&tile, device))
        return;
    constexpr int kFlags = kTextAlignLeft | kTextAlignVCenter;
    const QRgb black = qRgb(0, 0, 0);
    // A QRect made from two points includes both corners, so this box is 53 pixels wide and 9
    // high, not 52 by 8.
    engine->drawText(number, 9, 1, &tile, device, QRect(QPoint(41, 5), QPoint(93, 13)), qRgb(255, 255, 255), kFlags,
                     0, nullptr, true);
    // The title and the format come from the service: shown as they stand.
    engine->drawText(escapeEngineMarkup(shownTitle(title)), 11, 1, &tile, device,
                     QRect(QPoint(119, 4), QPoint(221, 21)), black, kFlags, 0, nullptr, true);
    engine->drawText(escapeEngineMarkup(seatLine(match)), 9, 1, &tile, device, QRect(QPoint(114, 77), QPoint(216, 90)),
                     black, kFlags, 0, nullptr, true);
    engine->endRender(&tile, device);
}

void VXMatchSprite::drawIcons(QPainter& painter, const Match& match) const
{
    ValueData options;
    const bool hasOptions = match.getSortValue(Lobby::kOptionsKey, options) && options.isIntegerListValue();
    // Without a readable option list every option counts as not set, so the tile shows no
    // password, buddy or guild icon.
    const auto hasOption = [&](int option) { return hasOptions && options.integerListContains(option); };
    int timed = 0;
    const bool isTimed = integerProperty(match, Lobby::kTimedGameKey, timed) && timed != 0;
    int x = kFirstIconX;
    // The icons share x, which is captured by reference, so each one starts where the last one
    // left it. An icon 16 pixels wide moves x from 140 to 158; with advance false the next icon is
    // drawn over the same spot.
    const auto drawIcon = [&](const char* name, bool advance) {
        const QPixmap icon = plainPicture(name, getContainer());
        painter.drawPixmap(x, kIconsY, icon);
        if (advance)
            x += icon.width() + kIconGap;
    };
    if (hasOption(Lobby::kPasswordOption))
        drawIcon("icon_password", true);
    if (isTimed)
        drawIcon("icon_timed", true);
    // The guild icon takes the buddy icon's place when both are set.
    if (hasOption(Lobby::kBuddiesOnlyOption))
        drawIcon("icon_buddy", !hasOption(Lobby::kGuildOnlyOption));
    if (hasOption(Lobby::kGuildOnlyOption))
        drawIcon("icon_guild", true);
}

void VXMatchSprite::drawSeats(QPainter& painter, const Match& match) const
{
    int seats = 0;
    integerProperty(match, Lobby::kPlayerLimitKey, seats);
    // A started match shows all its seats as taken, whatever the number of players still listed in
    // it.
    const int players = match.isStarted() ? seats : static_cast<int>(match.getRoleMembers(kPlayerRole).size());
    // Keeps the taken seats within the limit should more players be listed than there are seats.
    const int filled = std::min(players, seats);
    // With four seats and two players this draws seat1_good, seat2_good, seat3_open and
    // seat4_open. They all go to the same point, so a seat's place on the table has to come from
    // its picture.
    for (int seat = 1; seat <= seats; ++seat) {
        const QString name = QString(seat <= filled ? "seat%1_good" : "seat%1_open").arg(seat);
        painter.drawPixmap(13, 0, plainPicture(name, getContainer()));
    }
}

void VXMatchSprite::render()
{
    // A match that is no longer known leaves the cache as it was and the sprite not marked as
    // rendered.
    const Match* match = LobbyService::instance()->getMatch(getElementIndex());
    if (!match)
        return;
    // This is a reference to the cache itself, so assigning to it and drawing on it change what
    // the sprite keeps.
    QPixmap& tile = cache();
    tile = plainPicture(match->isStarted() ? "matchbase_closed" : "matchbase_open", getContainer());
    // Without its table picture the tile would be a null picture, on which
    // nothing can be drawn, and the match would show only its buttons: the
    // number, title, seats and host then stand on a clear tile of its size,
    // as the platform's tile starts.
    if (tile.isNull()) {
        tile = QPixmap(baseSize());
        tile.fill(Qt::transparent);
    }
    drawTexts(tile, *match);
    {
        // The painter is opened after the engine's endRender() and closed by the end of this
        // block, so drawing on the tile is finished before it is marked as rendered.
        QPainter painter(&tile);
        drawIcons(painter, *match);
        drawSeats(painter, *match);
        const std::vector<int32_t> players = match->getRoleMembers(kPlayerRole);
        if (!players.empty() && HVStyle::instance())
            HVStyle::instance()->drawAvatarImage(players.front(), getContainer(), painter, 22, 19, 1.0);
    }
    setRendered(true);
}
