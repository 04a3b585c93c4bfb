/*
 * Presents the child matches of a lobby as sorted table rows and canvas sprites, and builds the
 * information window for one match. The group id held as the source's data selects the lobby,
 * which shownLobby() looks up afresh on each use. dataChanged() connects the lobby's signals and
 * restores the saved sort, collectChildren() yields the sorted and filtered ids, and lobbyText()
 * turns a value key into the text for cells and window. The numeric keys tie columns, saved sort,
 * texts and single-cell updates together, so a key must be changed in all of these places at once.
 */
#include "common/kernel/hvlobbydatasource.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/hverror.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsettingsobserver.h"
#include "common/kernel/textcleaning.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/sort/sortservice.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvscreen.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvmatchsprite.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvuserlistview.h"

#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kContentWidth = 400;
constexpr int kMatchListHeight = 100;

// A value of another type counts as 0, which the yes/no keys show as "No".
int integerOf(const ValueData& value)
{
    return value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

// An account that the registry does not hold gives an empty name.
QString accountName(int32_t accountID)
{
    const Account* account = AccountRegistry::instance()->find(accountID);
    return account ? QString::fromStdString(account->getDisplayName()) : QString();
}

} // namespace

HVLobbyDataSource::HVLobbyDataSource(QObject* parent, const char* name) : HVDataSource(parent)
{
    if (name)
        setObjectName(name);
    // Read here because the settings observer is connected only later, in dataChanged().
    handlePreferencesUpdated();
}

// Null when the data is not a number or the service has no such lobby. The pointer is not kept, so
// callers test it each time instead of holding a lobby that may have gone.
Lobby* HVLobbyDataSource::shownLobby() const
{
    bool isNumber = false;
    const int groupId = getData().toInt(&isNumber);
    return isNumber ? LobbyService::instance()->getLobby(groupId) : nullptr;
}

// The top three bits of a group id are compared with the client's server region. An id up to
// 0x1fffffff has none of them set and is shown everywhere; 0x40000005 gives 2 and, with the filter
// on, is shown only in region 2.
bool HVLobbyDataSource::isElementVisible(int groupId) const
{
    // Unsigned, so that the shift brings in zeros: 0x80000001 gives 4, where a signed shift would
    // give -4.
    const auto id = static_cast<uint32_t>(groupId);
    if (!mHideOtherServers || id <= 0x1fffffffU)
        return true;
    return static_cast<int32_t>(id >> 29) == ClientApplication::instance()->getServerRegion();
}

// The position in this list is the table's column number, and both lookups below search it. The
// headers are only marked for translation here; setupColumns() translates them.
const std::vector<HVLobbyDataSource::Column>& HVLobbyDataSource::columns() const
{
    static const std::vector<Column> kColumns = {
        {QT_TR_NOOP("ID#"), 4018},       {QT_TR_NOOP("Status"), 4019},   {QT_TR_NOOP("Title"), 4006},
        {QT_TR_NOOP("Play Format"), 4020}, {QT_TR_NOOP("Cur #"), 4021},  {QT_TR_NOOP("Max #"), 4022},
        {QT_TR_NOOP("Type"), 4023},      {QT_TR_NOOP("Observers"), 4012}, {QT_TR_NOOP("Host"), 4024},
        {QT_TR_NOOP("Time"), 4025},      {QT_TR_NOOP("Password"), 4026}, {QT_TR_NOOP("Buddy"), 4014},
        {QT_TR_NOOP("Guild"), 4015},
    };
    return kColumns;
}

// Puts the lobby's group id into the pattern, so that each lobby keeps its own sort:
// "/lobby%1/sortKey/" becomes "/lobby12/sortKey/" for group 12. Without a lobby the number is 0.
QString HVLobbyDataSource::settingsKey(const char* pattern) const
{
    Lobby* lobby = shownLobby();
    return QString::fromLatin1(pattern).arg(lobby ? lobby->getGroupID() : 0);
}

// Can run repeatedly for the same lobby: the unique connections keep a second call from doubling
// the slots.
void HVLobbyDataSource::dataChanged()
{
    Lobby* lobby = shownLobby();
    if (!lobby)
        return;
    connect(lobby, qOverload<>(&Lobby::updateChildren), this, &HVDataSource::requestUpdateAllElements,
            Qt::UniqueConnection);
    connect(lobby, qOverload<>(&Lobby::updateChildren), this, &HVLobbyDataSource::updateSummary,
            Qt::UniqueConnection);
    // The overload with an id concerns one match and refreshes its user count; the one without an
    // id, below, refreshes the summary.
    connect(lobby, qOverload<int>(&Lobby::updateParticipants), this,
            &HVLobbyDataSource::requestUpdateLobbyUserInfo, Qt::UniqueConnection);
    connect(lobby, qOverload<>(&Lobby::updateParticipants), this, &HVLobbyDataSource::updateSummary,
            Qt::UniqueConnection);
    connect(lobby, &Lobby::updateMatchState, this, &HVLobbyDataSource::updateMatchState, Qt::UniqueConnection);
    connect(HVSettingsObserver::instance(), &HVSettingsObserver::preferencesUpdated, this,
            &HVLobbyDataSource::handlePreferencesUpdated, Qt::UniqueConnection);
    restoreSort();
}

// A stored key of -1 means that no sort was saved, and the current order stays. A missing
// direction counts as ascending. sort() writes the same two settings back, which changes nothing.
void HVLobbyDataSource::restoreSort()
{
    HVSettings* settings = HVSettings::instance();
    const int key = settings->readAccountNumEntry(settingsKey("/lobby%1/sortKey/"), -1);
    if (key == -1)
        return;
    sort(key, settings->readAccountNumEntry(settingsKey("/lobby%1/sortDir/"), 1) != 0, true);
}

void HVLobbyDataSource::setupTable(HVTableContainer* tableContainer)
{
    HVDataSource::setupTable(tableContainer);
    setupColumns(tableContainer);
}

void HVLobbyDataSource::setupColumns(HVTableContainer* tableContainer)
{
    const std::vector<Column>& table = columns();
    for (int column = 0; column < static_cast<int>(table.size()); ++column)
        addColumn(tableContainer, table[column].key, column, tr(table[column].header));
    // The columns are added even without a lobby; only the sort mark needs one, since the settings
    // are kept per lobby.
    HVTable* view = tableContainer ? tableContainer->table() : nullptr;
    if (!view || !shownLobby())
        return;
    HVSettings* settings = HVSettings::instance();
    // The key is -1 when nothing is saved, and a saved key may have no column here; columnForKey()
    // answers -1 for both and no header is marked.
    const int column = columnForKey(settings->readAccountNumEntry(settingsKey("/lobby%1/sortKey/"), -1));
    QTableWidgetItem* header = column < 0 ? nullptr : view->horizontalHeaderItem(column);
    if (!header)
        return;
    // The mark comes from the settings, so sort() must have stored a new order before the headers
    // are set up again.
    const bool ascending = settings->readAccountNumEntry(settingsKey("/lobby%1/sortDir/"), 1) == 1;
    header->setText(header->text() + (ascending ? " ^" : " V"));
}

// Appends to the list without clearing it. The children are sorted first and filtered afterwards,
// so hiding matches of other servers leaves the order of the rest as it was.
void HVLobbyDataSource::collectChildren(int category, bool visibleOnly, std::vector<int>& ids)
{
    Lobby* lobby = shownLobby();
    if (!lobby)
        return;
    SortableList children;
    lobby->getChildSortables(category, children);
    SortableList sorted;
    SortService::instance()->sort(children, sorted, sortCriteria());
    for (Sortable* each : sorted) {
        // Entries that are not lobbies are dropped, as they have no group id to show.
        const auto* child = dynamic_cast<Lobby*>(each);
        if (child && (!visibleOnly || isElementVisible(child->getGroupID())))
            ids.push_back(child->getGroupID());
    }
}

// All three id lists are the same here: a hidden match is missing from the full list too, not just
// from the layout.
void HVLobbyDataSource::getAllElementIDs(std::vector<int>& ids)
{
    getLayoutElementIDs(ids);
}

void HVLobbyDataSource::getLayoutElementIDs(std::vector<int>& ids)
{
    collectChildren(2, true, ids);
}

void HVLobbyDataSource::getSpriteElementIDs(std::vector<int>& ids)
{
    getLayoutElementIDs(ids);
}

// A match that has gone since its id was collected gives empty text.
QString HVLobbyDataSource::getElementText(int groupId, int key)
{
    Lobby* lobby = LobbyService::instance()->getLobby(groupId);
    return lobby ? lobbyText(lobby, key) : QString();
}

// Answers 0 for a column outside the table, while columnForKey() answers -1 for an unknown key,
// because 0 is a valid column. Column 3 gives 4020, and 4020 gives 3.
int HVLobbyDataSource::keyForColumn(int column) const
{
    const std::vector<Column>& table = columns();
    return column >= 0 && column < static_cast<int>(table.size()) ? table[column].key : 0;
}

int HVLobbyDataSource::columnForKey(int key) const
{
    const std::vector<Column>& table = columns();
    // Some keys have text but no column: 4027 appears only in the information window and gives -1
    // here.
    const auto found = std::find_if(table.begin(), table.end(), [key](const Column& c) { return c.key == key; });
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

// Of the table's columns only the title (4006) and the host (4024) fall through to the
// left-aligned default.
int HVLobbyDataSource::cellAlignment(int key)
{
    switch (key) {
    case 4012:
    case 4014:
    case 4015:
    case 4018:
    case 4019:
    case 4020:
    case 4021:
    case 4022:
    case 4023:
    case 4025:
    case 4026:
        return kCentred;
    default:
        return kLeft;
    }
}

// The key plays no part: a sprite is repainted whole, whichever value changed.
void HVLobbyDataSource::updateCanvasElement(int groupId, int key)
{
    if (!isElementVisible(groupId))
        return;
    if (HVCanvasItem* sprite = spriteForElement(groupId))
        sprite->repaint();
}

void HVLobbyDataSource::fillTableCell(int row, int groupId, int key, bool rebuilding)
{
    const int column = columnForKey(key);
    HVTable* table = getTableContainer() ? getTableContainer()->table() : nullptr;
    if (!isElementVisible(groupId) || column < 0 || !table)
        return;
    table->setCellItem(row, column, getElementText(groupId, key), cellAlignment(key), HVTable::kNoEditor);
    // A rebuild fills many cells, so the column's width is only requested; a single changed cell
    // has its column resized at once.
    if (rebuilding)
        requestColumnAdjustment(column);
    else
        table->resizeColumnToContents(column);
}

void HVLobbyDataSource::fillTableRow(int row, int groupId, bool rebuilding)
{
    if (!isElementVisible(groupId))
        return;
    HVTable* table = getTableContainer() ? getTableContainer()->table() : nullptr;
    // Grows the table just far enough: row 5 in a table of three rows makes it six. The cells are
    // filled after that, as their row has to exist.
    if (table && row >= table->rowCount())
        table->setRowCount(row + 1);
    for (const Column& column : columns())
        fillTableCell(row, groupId, column.key, rebuilding);
}

HVCanvasItem* HVLobbyDataSource::createSpriteForElement(HVCanvasContainer* container, int groupId)
{
    return new HVMatchSprite(container, this, groupId);
}

// Gives the display text of one value. Whether the lobby has the value at all is decided first;
// the switch then only formats values that exist.
QString HVLobbyDataSource::lobbyText(Lobby* lobby, int key)
{
    hv_assert_quoted(lobby != nullptr, "lobby");
    ValueData value;
    // A missing value has a meaning for two keys: a match without a status value is still waiting,
    // and one without a time value is not timed. The other keys stay empty.
    if (!lobby->getSortValue(key, value)) {
        if (key == 4019)
            return tr("Waiting");
        if (key == 4025)
            return tr("No");
        return QString();
    }
    switch (key) {
    case 4012:
    case 4014:
    case 4015:
    case 4026:
        return integerOf(value) != 0 ? tr("Yes") : tr("No");
    case 4018:
        return QString::fromStdString(formatServerQualifiedID(integerOf(value)));
    case 4019:
        // The presence of the value is enough; its content is not looked at.
        return tr("Started");
    case 4020:
        return integerOf(value) == 1 ? tr("Standard") : tr("Invalid");
    case 4021: {
        // Counted from the role members and not taken from the value: two players and three
        // observers give "2 (3)", two players alone give "2".
        QString text = QString::number(lobby->getRoleMembers(kPlayerRole).size());
        const size_t observers = lobby->getRoleMembers(kObserverRole).size();
        if (observers > 0)
            text += QString(" (%1)").arg(observers);
        return text;
    }
    case 4023: {
        static const char* const kTypes[] = {QT_TR_NOOP("Invalid"), QT_TR_NOOP("Constructed"),
                                             QT_TR_NOOP("Sealed"), QT_TR_NOOP("Booster"), QT_TR_NOOP("Other")};
        const int type = integerOf(value);
        // The range check guards the array: 3 gives "Booster", while 5 or a negative number gives
        // empty text.
        return type >= 0 && type < 5 ? tr(kTypes[type]) : QString();
    }
    case 4024: {
        // The first player in the role list is shown as the host; a match without players has an
        // empty cell.
        const std::vector<int32_t> players = lobby->getRoleMembers(kPlayerRole);
        return players.empty() ? QString() : accountName(players.front());
    }
    case 4025:
        return value.isIntegerValue() && value.getValueAsInteger() == 0 ? tr("No") : valueToString(value);
    case 4027:
        if (value.isIntegerValue() && value.getValueAsInteger() == 1)
            return tr("Single Match");
        if (value.isIntegerValue() && value.getValueAsInteger() == 2)
            return tr("Two out of Three Match");
        return valueToString(value);
    default:
        return valueToString(value);
    }
}

// Does nothing without a lobby, since the settings key would otherwise be that of group 0. The
// choice is stored before the base class sorts, so whatever the sort redraws already reads the new
// key and direction.
void HVLobbyDataSource::sort(int key, bool ascending, bool replace)
{
    if (!shownLobby())
        return;
    HVSettings* settings = HVSettings::instance();
    settings->writeAccountEntry(settingsKey("/lobby%1/sortKey/"), key);
    // A number, so that the direction reads back as one after a restart.
    settings->writeAccountEntry(settingsKey("/lobby%1/sortDir/"), ascending ? 1 : 0);
    HVDataSource::sort(key, ascending, replace);
}

// Only the status cell changes, so the row is not filled again.
void HVLobbyDataSource::updateMatchState(int groupId)
{
    updateElement(groupId, 4019);
}

// True only when the list goes from empty to one entry, which tells the caller to start a timer.
// Requests for 7, 7 and 9 answer true, false and false: one timer serves both matches.
bool HVLobbyDataSource::addPending(std::vector<int>& pending, int groupId)
{
    if (std::find(pending.begin(), pending.end(), groupId) != pending.end())
        return false;
    pending.push_back(groupId);
    return pending.size() == 1;
}

// Gathers the changes of one burst, so that a match with many users coming and going has its count
// redrawn once.
void HVLobbyDataSource::requestUpdateLobbyUserInfo(int groupId)
{
    if (!isElementVisible(groupId))
        return;
    if (addPending(mPendingUserInfo, groupId))
        QTimer::singleShot(0, this, &HVLobbyDataSource::processPendingLobbyUserInfoUpdates);
}

void HVLobbyDataSource::processPendingLobbyUserInfoUpdates()
{
    // The list is emptied before the updates run. A request made during them then finds it empty
    // and starts a new timer; left filled, it would keep addPending() from ever answering true
    // again.
    const std::vector<int> pending = std::move(mPendingUserInfo);
    mPendingUserInfo.clear();
    for (const int groupId : pending) {
        // The match may have gone between the request and this pass.
        if (LobbyService::instance()->getLobby(groupId))
            updateElement(groupId, 4021);
    }
}

// The setting says whether matches of other servers are shown, so the flag is its opposite;
// without a stored setting they are shown. An unchanged value returns early and spares the update
// of all elements.
void HVLobbyDataSource::handlePreferencesUpdated()
{
    const bool hide = !HVSettings::instance()->readAccountBoolEntry("/prefs/crossweaveMatches", true);
    if (hide == mHideOtherServers)
        return;
    mHideOtherServers = hide;
    updateAllElements();
}

// The numbers come from the lobby itself and not from the rows, so the server filter does not
// lower the match count. Three matches and twelve users give "Matches: 3 Users: 12", with a
// league's title and a colon in front.
void HVLobbyDataSource::updateSummary()
{
    Lobby* lobby = shownLobby();
    if (!lobby)
        return;
    std::vector<int32_t> members;
    lobby->getAllMembers(members);
    QString text = tr("Matches: %1 Users: %2").arg(lobby->getChildCount()).arg(members.size());
    ValueData title;
    // The order of the tests matters: getProperty() fills the title that the last test examines.
    if (lobby->isLeague() && lobby->getProperty(1, Lobby::kTitleKey, title) && title.isStringValue())
        // The panel title reads the summary as the text engine's markup; the
        // service's title is shown as it stands, its brackets no tags.
        text = escapeEngineMarkup(QString::fromStdString(title.getValueAsString())) + ": " + text;
    setSummaryText(text);
}

// Both texts go into one arg() call, which replaces the markers in a single pass: a "%1" or "%2"
// inside a title stays as written.
QString HVLobbyDataSource::infoLine(const QString& label, const QString& value)
{
    // The value is the service's text: only its angle brackets are escaped,
    // into the two entities the text engine reads. An "&" or a quote written
    // as an entity would show as that entity's letters in a label that the
    // text engine draws.
    return QString("<b>%1</b>: %2\n").arg(label, escapeEngineMarkup(value));
}

// Lists the names of the options that are switched on, in the order of the table below. The guild
// option is included only on request.
QStringList HVLobbyDataSource::specialOptions(Lobby* lobby, bool withGuild)
{
    const struct {
        int key;
        const char* name;
    } options[] = {
        {4012, QT_TR_NOOP("Allow Observers")},
        {4014, QT_TR_NOOP("Buddies Only")},
        {4026, QT_TR_NOOP("Password Protected")},
        {4015, QT_TR_NOOP("Guild Only")},
    };
    QStringList special;
    for (const auto& option : options) {
        // All four keys are yes/no values in lobbyText(), and both sides of the comparison are
        // translated the same way, so it holds in any language. A missing value is empty text and
        // counts as off.
        if ((withGuild || option.key != 4015) && lobbyText(lobby, option.key) == tr("Yes"))
            special.append(metaObject()->tr(option.name, nullptr));
    }
    return special;
}

// Builds the upper part of the information window. The text ends with the open "Players" heading
// because the list of players is a widget placed directly below the label.
QString HVLobbyDataSource::elementInfoText(Lobby* lobby)
{
    const auto textOf = [&](int key) { return lobbyText(lobby, key); };
    const QStringList special = specialOptions(lobby, true);
    QString text;
    // No lobby value gives a league's number yet.
    if (lobby->isLeague())
        text += infoLine(tr("LeagueID"), QString::number(0));
    text += infoLine(tr("Title"), textOf(4006));
    text += infoLine(tr("Format"), textOf(4020));
    text += infoLine(tr("Match Structure"), textOf(4027));
    text += infoLine(tr("Timed"), textOf(4025));
    text += infoLine(tr("Game Type"), textOf(4023));
    if (!special.isEmpty())
        text += infoLine(tr("Special"), special.join(", "));
    text += "\n" + QString("<b>%1</b>:\n").arg(tr("Players"));
    return text;
}

// Starts the window and hands back its parts. Callers add their widgets to the layout and then
// call finishInfoDialog(), which shows it.
HVLobbyDataSource::InfoDialog HVLobbyDataSource::beginInfoDialog(const QString& text, const char* name)
{
    // A frameless top-level window, deleted when it closes.
    auto* dialog = new HVGenericDialog(ownerScreen(), name, Qt::Window | Qt::FramelessWindowHint);
    // The dialog deletes itself and its children on closing, so the returned pointers must not be
    // kept beyond that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* content = new QWidget(dialog);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new HVLabel(content, "infoLabel");
    label->setText(text);
    layout->addWidget(label);
    return {dialog, content, layout};
}

// Sets up a list made by the caller and adds it below what the layout already holds. Unsorted, the
// accounts keep the order in which they are passed, which preserves a league's ranking.
HVUserListView* HVLobbyDataSource::addUserList(const InfoDialog& info, HVUserListView* list, int groupId,
                                               bool statusColours, int height,
                                               const std::vector<int32_t>& accountIDs, bool sorted)
{
    list->setLobbyId(groupId);
    list->setShowStatusColours(statusColours);
    list->applyFontSize();
    list->setFixedHeight(height);
    if (sorted) {
        list->setAccounts(accountIDs);
    } else {
        // Each row goes on top, so the last account comes first.
        for (auto it = accountIDs.rbegin(); it != accountIDs.rend(); ++it)
            list->updateAccount(*it);
    }
    info.layout->addWidget(list);
    return list;
}

// The content has to be complete by now: it gets its fixed width and goes into the dialog before
// the dialog is centred, as centring depends on the final size. Showing comes last, so the window
// does not appear half built.
void HVLobbyDataSource::finishInfoDialog(const InfoDialog& info, const QString& title)
{
    info.dialog->setDialogTitle(title);
    info.dialog->buildFrame();
    info.dialog->enableCloseButton();
    info.content->setFixedWidth(kContentWidth);
    info.dialog->setupOkDialog(info.content);
    // Without an owner screen the dialog is still shown, just not centred by this code.
    if (HVScreen* screen = ownerScreen())
        screen->centerWidget(info.dialog, false);
    info.dialog->show();
}

// Opens the window for one match or league; an id that the service does not know opens nothing.
void HVLobbyDataSource::createGetElementInfoDialog(int groupId)
{
    Lobby* lobby = LobbyService::instance()->getLobby(groupId);
    if (!lobby)
        return;
    const std::vector<int32_t> observers = lobby->getRoleMembers(kObserverRole);
    // A league shows its players by rank, a match in the order of its role list.
    const std::vector<int32_t> players = lobby->isLeague() ? lobby->getRankedPlayers()
                                                           : lobby->getRoleMembers(kPlayerRole);
    const InfoDialog info = beginInfoDialog(elementInfoText(lobby), nullptr);
    HVUserListView* list =
        addUserList(info, new HVUserListView(info.content, "userList"), groupId, false, kMatchListHeight, players);
    info.layout->setStretchFactor(list, 1);
    // The heading and the second list appear only when somebody observes, so there is no empty box
    // otherwise.
    if (!observers.empty()) {
        auto* label = new HVLabel(info.content, "observersLabel");
        label->setText(QString("<b>%1</b>").arg(metaObject()->tr("Observers: ", nullptr)));
        info.layout->addWidget(label);
        list = addUserList(info, new HVUserListView(info.content, "obsList"), groupId, false, kMatchListHeight,
                           observers, true);
        info.layout->setStretchFactor(list, 1);
    }
    // Under the context of the data source's own class, as the special words
    // and the observers' heading.
    finishInfoDialog(info, metaObject()->tr("Match Info", nullptr));
}

#include "moc_hvlobbydatasource.cpp"
