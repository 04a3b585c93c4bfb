/*
 * Builds the cell texts for the tournaments under a shown lobby, and the info dialog for one of
 * them. dataChanged connects the lobby's signals to slots that refresh single cells, the element
 * list or the user summary. Participant changes are first gathered in mPendingParticipants and
 * handled later from the event loop. Cell text goes through lobbyText, which formats some keys
 * here and hands the rest to the base class, and the dialog takes its lines from the same method.
 * A lobby of kTournamentKindType is shown as waiting, with its members; other types are shown by
 * phase, round and standings.
 */
#include "common/kernel/hvtournamentdatasource.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/property/collectiondb.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvtournamentlistview.h"
#include "common/widgets/hvwidgetutils.h"

#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTournamentListHeight = 190;

// Both ends count. Types 5 to 8 take their ID text from key 4053 and get the tournament dialog;
// other types are left to the base class for both.
bool isTournamentOrKind(const Lobby& lobby)
{
    return lobby.getLobbyType() >= 5 && lobby.getLobbyType() <= 8;
}

// The state is either a negative code or, when positive, the account id of the current opponent.
// Zero and codes below -3 give an empty text. Each text starts with a space because
// participantsText puts it straight after the points.
QString standingText(int32_t state)
{
    switch (state) {
    case -1:
        return HVTournamentDataSource::tr(" Bye");
    case -2:
        return HVTournamentDataSource::tr(" Invalid Deck");
    case -3:
        return HVTournamentDataSource::tr(" Dropped");
    default:
        break;
    }
    if (state <= 0)
        return QString();
    // An opponent the registry does not know leaves the words without a name.
    const Account* opponent = AccountRegistry::instance()->find(state);
    return HVTournamentDataSource::tr(" playing ") +
           (opponent ? QString::fromStdString(opponent->getDisplayName()) : QString());
}

} // namespace

HVTournamentDataSource::HVTournamentDataSource(QObject* parent, const char* name) : HVLobbyDataSource(parent, name)
{
}

const std::vector<HVLobbyDataSource::Column>& HVTournamentDataSource::columns() const
{
    // QT_TR_NOOP only marks the titles for extraction and leaves them untranslated, so this table,
    // built once, is not tied to the language of the first call.
    static const std::vector<Column> kColumns = {
        {QT_TR_NOOP("ID#"), 4018},        {QT_TR_NOOP("Title"), 4031},           {QT_TR_NOOP("Status"), 4028},
        {QT_TR_NOOP("Cur #"), 4021},      {QT_TR_NOOP("Max #"), 4022},           {QT_TR_NOOP("Time"), 4025},
        {QT_TR_NOOP("K"), 4047},          {QT_TR_NOOP("Prize Pool"), 4048},      {QT_TR_NOOP("Prize Structure"), 4049},
        {QT_TR_NOOP("Structure"), 4051}, {QT_TR_NOOP("Rounds"), 4050},          {QT_TR_NOOP("Participants"), 4058},
    };
    return kColumns;
}

// May run again for the same lobby: the unique connections keep a second call from making a slot
// run twice per signal.
void HVTournamentDataSource::dataChanged()
{
    Lobby* lobby = shownLobby();
    hv_assert_quoted(lobby != nullptr, "lobby");
    // Lobby overloads these signals with and without a group id. The ones with an id refresh a
    // single row, the ones without it the list or the summary, so the overload has to be picked
    // explicitly.
    connect(lobby, qOverload<int>(&Lobby::updateParticipants), this,
            &HVTournamentDataSource::requestUpdateParticipantsForLobbyID, Qt::UniqueConnection);
    connect(lobby, qOverload<int>(&Lobby::updateParticipants), this,
            &HVLobbyDataSource::requestUpdateLobbyUserInfo, Qt::UniqueConnection);
    connect(lobby, qOverload<int>(&Lobby::changeTournamentStatus), this,
            &HVTournamentDataSource::updateStatusForLobbyID, Qt::UniqueConnection);
    connect(lobby, qOverload<>(&Lobby::updateChildren), this, &HVDataSource::requestUpdateAllElements,
            Qt::UniqueConnection);
    connect(lobby, qOverload<>(&Lobby::updateChildren), this, &HVTournamentDataSource::updateSummary,
            Qt::UniqueConnection);
    connect(lobby, qOverload<>(&Lobby::updateParticipants), this, &HVTournamentDataSource::updateSummary,
            Qt::UniqueConnection);
    restoreSort();
}

void HVTournamentDataSource::getLayoutElementIDs(std::vector<int>& ids)
{
    collectChildren(4, false, ids);
}

int HVTournamentDataSource::cellAlignment(int key)
{
    // Title (4031) and Participants (4058) are the columns left out here and stay left-aligned.
    const bool centred = key == 4018 || key == 4021 || key == 4022 || key == 4025 || key == 4028 ||
                         (key >= 4047 && key <= 4051);
    return centred ? kCentred : kLeft;
}

// Also runs as a slot, so a lobby that is no longer there is accepted and the summary keeps its
// last text, whereas dataChanged asserts one.
void HVTournamentDataSource::updateSummary()
{
    Lobby* lobby = shownLobby();
    if (!lobby)
        return;
    std::vector<int32_t> members;
    lobby->getAllMembers(members);
    setSummaryText(tr("Users: %1").arg(members.size()));
}

void HVTournamentDataSource::updateStatusForLobbyID(int groupId)
{
    updateElement(groupId, 4028);
}

// The zero timer fires once control is back in the event loop, so ids gathered until then are
// worked off in one pass, with one column resize.
void HVTournamentDataSource::requestUpdateParticipantsForLobbyID(int groupId)
{
    if (addPending(mPendingParticipants, groupId))
        QTimer::singleShot(0, this, &HVTournamentDataSource::processPendingUpdateLobbyParticipants);
}

void HVTournamentDataSource::processPendingUpdateLobbyParticipants()
{
    // The list is taken over before the loop, so a request made while cells are updated goes into
    // the emptied member and cannot disturb the iteration.
    const std::vector<int> pending = std::move(mPendingParticipants);
    mPendingParticipants.clear();
    for (const int groupId : pending) {
        const Lobby* lobby = LobbyService::instance()->getLobby(groupId);
        // The lobby may have gone between the request and the timer.
        if (!lobby)
            continue;
        if (lobby->getLobbyType() == Lobby::kTournamentKindType)
            updateElement(groupId, 4021);
        updateElement(groupId, 4058);
    }
    // Resized once after the loop, since the width depends on the texts of the whole column.
    HVTable* table = getTableContainer() ? getTableContainer()->table() : nullptr;
    if (table)
        table->resizeColumnToContents(columnForKey(4058));
}

// The tests build on each other: waiting lobbies leave first, then those judged by round, so the
// phase tests below see only types 7 and 8 with a phase of at most 4. Type 7 in phase 2 is
// drafting; in phase 5 with round 3 it reads "Round 3".
QString HVTournamentDataSource::statusText(const Lobby& lobby) const
{
    const int type = lobby.getLobbyType();
    if (type == Lobby::kTournamentKindType)
        return tr("Waiting");
    const int phase = lobby.getSubState();
    if ((type != 7 && type != 8) || phase > 4) {
        // A round of -1 marks a tournament that is over.
        const int round = lobby.getTournamentRound();
        return round == -1 ? tr("Finished") : tr("Round %1").arg(round);
    }
    if (phase >= 1 && phase <= 3)
        return tr("Drafting");
    if (phase == 4)
        return tr("Deck building");
    return tr("Previewing");
}

QString HVTournamentDataSource::titleText(Lobby* lobby)
{
    // Six spaces indent a tournament; a lobby of kTournamentKindType starts at the margin.
    QString prefix = lobby->getLobbyType() == Lobby::kTournamentKindType ? QString() : QString(6, ' ');
    const QString title = HVLobbyDataSource::lobbyText(lobby, 4006);
    if (!title.isEmpty())
        prefix += title + " ";
    QString type = lobbyText(lobby, 4023);
    if (!type.isEmpty())
        type += " ";
    // The four-argument form of arg replaces the markers in one pass, so a "%1" inside a lobby
    // title is not taken for a marker.
    return QString("%1%2%3 %4").arg(prefix, type, HVLobbyDataSource::lobbyText(lobby, 4020), tr("(1 vs. 1)"));
}

// Lists members by name for kTournamentKindType, otherwise the ranked players with points and
// standing. A player with 3 points and state -1 becomes "Name (3pts. Bye), ".
QString HVTournamentDataSource::participantsText(const Lobby& lobby) const
{
    const auto nameOf = [](int32_t accountID) {
        const Account* account = AccountRegistry::instance()->find(accountID);
        if (!account)
            qDebug("couldn't get account for id: %d", accountID);
        return account ? QString::fromStdString(account->getDisplayName()) : QString();
    };
    QString text;
    if (lobby.getLobbyType() == Lobby::kTournamentKindType) {
        std::vector<int32_t> members;
        lobby.getAllMembers(members);
        QStringList names;
        // Unknown accounts are left out here, because an empty name would leave a gap between two
        // commas. The ranked list below keeps their entry, as points and state still say
        // something.
        for (const int32_t accountID : members) {
            if (AccountRegistry::instance()->find(accountID))
                names.append(nameOf(accountID));
        }
        return names.join(", ");
    }
    for (const int32_t accountID : lobby.getRankedPlayers()) {
        const auto [state, points] = lobby.getStandingsEntry(accountID);
        text += nameOf(accountID) + " (" + QString::number(points) + tr("pts.") + standingText(state) + "), ";
    }
    return text;
}

// Serves both the table and the dialog, so a key changed here changes in both. The 4021 count
// comes from the ranked players unless the lobby is of kTournamentKindType, where the base class
// supplies it.
QString HVTournamentDataSource::lobbyText(Lobby* lobby, int key)
{
    hv_assert_quoted(lobby != nullptr, "lobby");
    const int type = lobby->getLobbyType();
    switch (key) {
    case 4018:
        return HVLobbyDataSource::lobbyText(lobby, isTournamentOrKind(*lobby) ? 4053 : 4018);
    case 4021:
        if (type == Lobby::kTournamentKindType)
            return HVLobbyDataSource::lobbyText(lobby, 4021);
        return QString::number(lobby->getRankedPlayers().size());
    case 4023: {
        ValueData value;
        // A missing or non-integer value counts as 0 and gives an empty text, which titleText then
        // leaves out together with its space.
        const int gameType = lobby->getSortValue(4023, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
        return gameType == 1 ? tr("Constructed") : gameType == 2 ? tr("Sealed") : QString();
    }
    case 4028:
        return statusText(*lobby);
    case 4031:
        return titleText(lobby);
    case 4051: {
        QString text = HVLobbyDataSource::lobbyText(lobby, 4051);
        // Indexing the first character needs a text that is not empty.
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        return text;
    }
    case 4058:
        return participantsText(*lobby);
    default:
        return HVLobbyDataSource::lobbyText(lobby, key);
    }
}

// The lines for special options and limits appear only when there are some; the others are added
// even if their text is empty.
QString HVTournamentDataSource::elementInfoText(Lobby* lobby)
{
    const auto textOf = [&](int key) { return lobbyText(lobby, key); };
    const QStringList special = specialOptions(lobby, false);
    QString text = infoLine(tr("Title"), textOf(4031));
    text += infoLine(tr("Format"), textOf(4020));
    text += infoLine(tr("Match Structure"), textOf(4027));
    text += infoLine(tr("Rounds"), textOf(4050));
    text += infoLine(tr("Timed"), textOf(4025));
    text += infoLine(tr("Game Type"), textOf(4023));
    if (!special.isEmpty())
        text += infoLine(tr("Special"), special.join(", "));
    const std::vector<std::string>& limits = lobby->getEntryLimits();
    if (!limits.empty()) {
        QStringList limitTexts;
        for (const std::string& limit : limits)
            limitTexts.append(QString::fromStdString(limit));
        text += infoLine(tr("Limits:"), limitTexts.join(", ") + ".");
    }
    return text;
}

// Does nothing when the lobby is gone. The dialog is begun first, then filled from top to bottom
// through info.layout, and finished last, so the order of the calls is the order on screen.
void HVTournamentDataSource::createGetElementInfoDialog(int groupId)
{
    Lobby* lobby = LobbyService::instance()->getLobby(groupId);
    if (!lobby)
        return;
    if (!isTournamentOrKind(*lobby)) {
        HVLobbyDataSource::createGetElementInfoDialog(groupId);
        return;
    }
    const bool gathering = lobby->getLobbyType() == Lobby::kTournamentKindType;
    const InfoDialog info = beginInfoDialog(elementInfoText(lobby), "infoDialog");
    if (gathering) {
        // The collection is held only while the two requirement tables are built and must be
        // released afterwards. It can be null, and the tables are still built then.
        CollectionDB* store = CollectionDB::instance();
        CollectionData* collection =
            store->findCollectionByOwner(ClientApplication::instance()->getCurrentAccountID());
        bool ownsAll = true;
        HVWidgetUtils::tournamentEntryFeeTable(info.content, info.layout,
                                               QString("<b>%1</b>").arg(tr("This tournament requires:")),
                                               collection, lobby, ownsAll);
        HVWidgetUtils::tournamentEntryChoiceTable(
            info.content, info.layout,
            QString("<b>%1</b>").arg(tr("This tournament requires one of the following:")), collection, lobby);
        // The tables hold the counts they show, not the collection.
        if (collection)
            store->releaseCollection(collection);
    }
    auto* players = new HVLabel(info.content, "players");
    players->setText(QString("<b>%1</b>").arg(tr("Players:")));
    info.layout->addWidget(players, 0, Qt::AlignLeft | Qt::AlignBottom);
    HVUserListView* list = lobby->isTournament() ? new HVTournamentListView(info.content, "userList")
                                                 : new HVUserListView(info.content, "userList");
    // Before the start the players are those holding the player role; afterwards the ranking
    // supplies them and their order.
    addUserList(info, list, groupId, true, kTournamentListHeight,
                gathering ? lobby->getRoleMembers(kPlayerRole) : lobby->getRankedPlayers());
    finishInfoDialog(info, tr("Tournament Info"));
}

#include "moc_hvtournamentdatasource.cpp"
