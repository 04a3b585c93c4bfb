/*
 * Turns the raw values of a lobby match into the texts players read. Views ask lobbyText for one
 * key at a time; it rewords the play format, time limit, map and absent status, and leaves the
 * rest to HVLobbyDataSource. elementInfoText builds the whole Match Info text from those same
 * answers, so a wording changed in lobbyText shows in both places.
 */
#include "client/kernel/vxlobbydatasource.h"

#include "client/widgets/vxmatchsprite.h"
#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/lobby/lobby.h"
#include "rules/property/vxmapdb.h"

#include <QtDebug>

namespace {

constexpr int kStatusKey = 4019;
constexpr int kPlayFormatKey = 4020;
constexpr int kTimeLimitKey = 4025;
constexpr int kMapKey = 24053;
constexpr int kTurnKey = 24069;

} // namespace

VXLobbyDataSource::VXLobbyDataSource(QObject* parent, const char* name) : HVLobbyDataSource(parent, name)
{
}

HVCanvasItem* VXLobbyDataSource::createSpriteForElement(HVCanvasContainer* container, int groupId)
{
    return new VXMatchSprite(container, this, groupId);
}

QString VXLobbyDataSource::playFormatName(int format)
{
    switch (format) {
    case 0:
        return tr("Invalid");
    case 1:
        return tr("Standard");
    case 20001:
        return tr("Firstlight Block");
    case 20002:
        return tr("Emberline Block");
    case 20003:
        return tr("Highlander");
    case 20004:
        return tr("Common Ground");
    case 20008:
        return tr("Starters Only");
    default:
        return QString();
    }
}

// The order of the tests splits the codes: 1001 to 1999 are seconds per turn, so 1090 reads "90s
// per Turn", and what remains from 1 to 2000 is minutes, so 25 reads "25m Chess Clock". Negative
// codes and those above 2003 give an empty string.
QString VXLobbyDataSource::timeLimitText(int code)
{
    if (code == 0)
        return tr("No");
    if (code > 1000 && code < 2000)
        return tr("%1s per Turn").arg(code - 1000);
    if (code > 0 && code <= 2000)
        return tr("%1m Chess Clock").arg(code);
    switch (code) {
    case 2001:
        return tr("70s/15s/5m Tourney Clock");
    case 2002:
        return tr("85s/25s/4m Tourney Clock");
    case 2003:
        return tr("90s/30s/4m Tourney Clock");
    default:
        return QString();
    }
}

QString VXLobbyDataSource::mapText(const ValueData& value) const
{
    if (value.isIntegerValue()) {
        if (const Map* map = VXMapDB::instance().getMap(value.getValueAsInteger()))
            return QString::fromStdString(map->getName());
    }
    qDebug("couldn't get map %s", qPrintable(valueToString(value)));
    return tr("Unknown");
}

// Absent and unknown values get different answers. An absent format is empty while an unknown one
// is "Invalid"; an absent time limit is "No" while an unknown one is empty; an absent map is empty
// while one that cannot be found is "Unknown".
QString VXLobbyDataSource::lobbyText(Lobby* lobby, int key)
{
    hv_assert_quoted(lobby != nullptr, "lobby");
    ValueData value;
    const bool present = lobby->getSortValue(key, value);
    if (key == kStatusKey && !present)
        return tr("Waiting");
    // A started match and the other values keep the platform's texts.
    if (key != kPlayFormatKey && key != kTimeLimitKey && key != kMapKey)
        return HVLobbyDataSource::lobbyText(lobby, key);
    // This must come before the switch, since value holds nothing from the match when the key is
    // absent.
    if (!present)
        return key == kTimeLimitKey ? tr("No") : QString();
    switch (key) {
    case kPlayFormatKey: {
        const QString name = value.isIntegerValue() ? playFormatName(value.getValueAsInteger()) : QString();
        return name.isEmpty() ? tr("Invalid") : name;
    }
    case kTimeLimitKey:
        return value.isIntegerValue() ? timeLimitText(value.getValueAsInteger()) : QString();
    default:
        return mapText(value);
    }
}

// Map, turn and special options are read first because their lines are left out when empty. The
// other lines appear even without a value. The text ends with the Players heading, so a list of
// names can follow directly.
QString VXLobbyDataSource::elementInfoText(Lobby* lobby)
{
    const auto textOf = [&](int key) { return lobbyText(lobby, key); };
    const QStringList special = specialOptions(lobby, true);
    const QString map = textOf(kMapKey);
    const QString turn = textOf(kTurnKey);
    QString text;
    // No value of the match gives a league's number or dates yet.
    if (lobby->isLeague())
        text += infoLine(tr("LeagueID"), QString::number(0));
    text += infoLine(tr("Title"), textOf(4006));
    text += infoLine(tr("Format"), textOf(kPlayFormatKey));
    text += infoLine(tr("Match Structure"), textOf(4027));
    text += infoLine(tr("Timed"), textOf(kTimeLimitKey));
    text += infoLine(tr("Game Type"), textOf(4023));
    if (!map.isEmpty())
        text += infoLine(tr("Map"), map);
    if (!turn.isEmpty())
        text += infoLine(tr("Turn"), turn);
    if (!special.isEmpty())
        text += infoLine(tr("Special"), special.join(", "));
    if (lobby->isLeague()) {
        text += infoLine(tr("League Started"), QString());
        text += infoLine(tr("League Ends"), QString());
    }
    text += "\n" + QString("<b>%1</b>:\n").arg(tr("Players"));
    return text;
}

#include "moc_vxlobbydatasource.cpp"
