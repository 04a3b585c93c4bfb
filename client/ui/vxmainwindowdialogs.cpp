/*
 * Gives the platform's window the game's own dialogs, widgets and profile title by overriding its
 * creation hooks. The hooks return a new object built on the given parent, the window or the
 * screen; createJoinDialog may instead show an error and return null, and showDeliveryWindow
 * registers its window rather than returning it. For the profile, userInfoName reads rating and
 * score and passes them to composePlayerTitle, which looks up a rank and a title in the two
 * tables.
 */
#include "client/ui/vxmainwindow.h"

#include "client/kernel/vxdeckprinter.h"
#include "client/ui/vxcreategamedialog.h"
#include "client/ui/vxcreatepracticegamedialog.h"
#include "client/ui/vxjoingamedialog.h"
#include "client/ui/vxjointournamentdialog.h"
#include "client/ui/vxmatchdialog.h"
#include "client/ui/vxpreferencesdialog.h"
#include "client/widgets/vxdeliverywindow.h"
#include "client/widgets/vxnavtabbar.h"
#include "common/account/account.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"

#include <QCoreApplication>
#include <QLatin1String>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

constexpr int kProfileRatingKey = 4040;
constexpr int kProfileScoreKey = 4120;
constexpr int kFirstRankedRating = 1500;
constexpr int kRatingPerRank = 50;

// The military ranks by rating, in 8-bit text and not translated.
constexpr const char* kPlayerRanks[] = {
    "Ensign",        "Lieutenant",   "Lt Commander",  "Commander",        "Vanguard Commander", "Captain",
    "Flagship Captain", "Fleet Captain", "Commodore", "Vice Admiral",     "Admiral",            "Fleet Admiral",
    "High Admiral",  "Supreme Commander", "Supreme Leader", "Galactic Defender",
};

struct PlayerTitle
{
    const char* title;
    // Inclusive: a score of exactly 25 already earns "Courier". Rows must stay in rising order,
    // because the search stops at the first threshold above the score.
    int lowestScore;
};

// The diplomatic titles with their rising thresholds; the first is none.
constexpr PlayerTitle kPlayerTitles[] = {
    {"", 0},
    {"Courier", 25},
    {"Emissary", 56},
    {"Attach\xe9", 95},
    {"Delegate", 144},
    {"Envoy", 205},
    {"Advocate", 281},
    {"Vice-Ambassador", 376},
    {"Vice-Consul", 495},
    {"Ambassador", 644},
    {"Consul", 830},
    {"Vice-Proconsul", 1063},
    {"Proconsul", 1354},
    {"Vice Consul General", 1718},
    {"Consul General", 2173},
    {"Vice-Chancellor", 2741},
    {"Chancellor", 3452},
    {"Galactic Councillor", 4340},
    {"Galactic Vice-Chancellor", 5449},
    {"Galactic Chancellor", 6836},
    {"Galactic Vice-Overlord", 8569},
    {"Galactic Overlord", 10736},
};

} // namespace

QString VXMainWindow::composePlayerTitle(const QString& name, int rating, int score)
{
    // The index steps up once per 50 points above 1500 and is clamped to the table. A rating of
    // 1725 gives 225 / 50 = 4, "Vanguard Commander"; 1400 gives -2, raised to 0; from 2250 on the
    // index stays at 15.
    constexpr int64_t lastRank = static_cast<int64_t>(std::size(kPlayerRanks)) - 1;
    // Wide enough for any rating the service sends.
    const int64_t rank =
        std::clamp((static_cast<int64_t>(rating) - kFirstRankedRating) / kRatingPerRank, int64_t{0}, lastRank);
    // The last title whose threshold the score reaches.
    const auto reached = std::find_if(std::begin(kPlayerTitles) + 1, std::end(kPlayerTitles),
                                      [score](const PlayerTitle& title) { return title.lowestScore > score; });
    // The search starts at the second row, so stepping back one is valid even when nothing or
    // everything matches. For a score of 60 it stops at 95 and steps back to "Emissary"; a
    // negative score ends on the first row.
    const PlayerTitle& title = *(reached - 1);
    QString decorated = QLatin1String(kPlayerRanks[rank]) + " " + name;
    // The first row has no title to show, so " the " is left out with it.
    if (reached - 1 != std::begin(kPlayerTitles))
        decorated += " the " + QLatin1String(title.title);
    return decorated;
}

QString VXMainWindow::userInfoName(const Account& account, const PropertySet& profile) const
{
    return composePlayerTitle(QString::fromStdString(account.getDisplayName()), profileInteger(profile, kProfileRatingKey),
                              profileInteger(profile, kProfileScoreKey));
}

HVCreateGameDialog* VXMainWindow::createCreateGameDialog(QWidget* parent, const char* name)
{
    return new VXCreateGameDialog(parent, name);
}

HVCreateGameDialog* VXMainWindow::createJoinDialog(QWidget* parent, const char* name, int groupId)
{
    // Tested before the lobby is looked up, so a guest is turned away whatever the group. Callers
    // must expect the null.
    if (HVSettings::isGuest() || groupId == kGuestLobby) {
        showError(QCoreApplication::translate("VXMainWindow", "Join Guest Game not implemented yet."));
        return nullptr;
    }
    // A group without a known lobby falls through to the ordinary join dialog; only the tournament
    // type gets the other one.
    const Lobby* lobby = LobbyService::instance()->getLobby(groupId);
    if (lobby && lobby->getLobbyType() == Lobby::kTournamentKindType)
        return new VXJoinTournamentDialog(parent, name, groupId);
    return new VXJoinGameDialog(parent, name, groupId);
}

HVPreferencesDialog* VXMainWindow::createPreferencesDialog()
{
    auto* dialog = new VXPreferencesDialog(this, "prefDialog");
    dialog->setFixedSize(kPreferencesWidth, kPreferencesHeight);
    return dialog;
}

HVMatchDialog* VXMainWindow::createMatchDialog(int groupId)
{
    return new VXMatchDialog(this, "matchDialog", groupId);
}

HVNavTabBar* VXMainWindow::createNavTabBar(QWidget* parent)
{
    return new VXNavTabBar(parent, "navTabBar");
}

HVDeckPrinter* VXMainWindow::createDeckPrinter(HVScreen* screen)
{
    return new VXDeckPrinter(screen, "deckPrinter");
}

void VXMainWindow::showDeliveryWindow()
{
    // Each call makes a new window and hands it to the platform before its frame is built.
    auto* window = new VXDeliveryWindow(this, "deliveryWindow");
    setDeliveryWindow(window);
    window->buildFrame();
}

// The dialog is only constructed here; the caller still has to build its frame and contents and
// show it, as VXMapScreen::openPracticeDialog does.
VXCreatePracticeGameDialog* VXMainWindow::createPracticeGameDialog(QWidget* parent, const char* name)
{
    return new VXCreatePracticeGameDialog(parent, name);
}
