/*
 * Turns a tournament's numeric format and clock values into translated text and leaves the rest to
 * the base class.
 */
#include "client/kernel/vxtournamentdatasource.h"

#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/lobby/lobby.h"

namespace {

// Several codes share a name: 1 and 20005 both give Standard. A code outside the list gives
// Invalid.
QString tournamentFormatName(int format)
{
    switch (format) {
    case 1:
    case 20005:
        return VXTournamentDataSource::tr("Standard");
    case 20001:
    case 20006:
        return VXTournamentDataSource::tr("Firstlight Block");
    case 20002:
    case 20007:
        return VXTournamentDataSource::tr("Emberline Block");
    case 20003:
        return VXTournamentDataSource::tr("Highlander");
    case 20004:
        return VXTournamentDataSource::tr("Common Ground");
    case 20008:
        return VXTournamentDataSource::tr("Starters Only");
    default:
        return VXTournamentDataSource::tr("Invalid");
    }
}

} // namespace

VXTournamentDataSource::VXTournamentDataSource(QObject* parent, const char* name) : HVTournamentDataSource(parent, name)
{
}

QString VXTournamentDataSource::lobbyText(Lobby* lobby, int key)
{
    hv_assert_quoted(lobby != nullptr, "lobby");
    ValueData value;
    const bool isInteger = lobby->getSortValue(key, value) && value.isIntegerValue();
    // A format that is absent or not an integer becomes 0, which no case matches, so it reads
    // Invalid and never reaches the base class.
    if (key == 4020)
        return tournamentFormatName(isInteger ? value.getValueAsInteger() : 0);
    // One number carries both kinds of clock, with 1000 as the divide: 1025 reads "25 sec classic
    // clock", 25 reads "25 minute chess clock".
    if (key == 4025 && isInteger) {
        const int code = value.getValueAsInteger();
        return code >= 1000 ? tr("%1 sec classic clock").arg(code - 1000) : tr("%1 minute chess clock").arg(code);
    }
    return HVTournamentDataSource::lobbyText(lobby, key);
}

#include "moc_vxtournamentdatasource.cpp"
