/*
 * Runs a column of overlapping side tabs with two screen history arrows above them. setupTabBar()
 * has to come first, since it makes the tabs and arrows, measures the tab picture and connects the
 * clicks. A click arrives as a position, buttonClicked() turns it into a tab id, and the tab's
 * method changes the screen, opens the preferences or opens a web page. mCurrentTab is the tab
 * drawn as active, while mScreenTab remembers the one last given to setCurrentTab(), so that tabs
 * which leave the screen in place can put the mark back.
 */
#include "common/widgets/hvnavtabbar.h"

#include "common/client/clientapplication.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvlaunchservice.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextengine.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvlobbyscreen.h"
#include "common/ui/hvmainwindow.h"

#include <QApplication>
#include <QPainter>
#include <QToolButton>

namespace {

// The screens the tabs change to.
constexpr int kLogoutScreen = 1;
constexpr int kLobbiesScreen = 2;
constexpr int kCollectionScreen = 4;
constexpr int kDeckBuilderScreen = 5;
constexpr int kLeagueDeckBuilderScreen = 10;
constexpr int kGuestLobbiesScreen = 11;
// The general lobby, the tournament room, and the sealed structure of a
// league.
constexpr int kGeneralLobby = 1;
constexpr int kTournamentRoom = 5;
constexpr int kSealedStructure = 2;
// The sound of a tab that opens a page or a dialog.
constexpr int kPageSound = 5;
// The tabs' labels: 11 points, font 2, centred, turned by 90 degrees.
constexpr int kLabelPointSize = 11;
constexpr int kLabelFont = 2;
constexpr int kLabelFlags = 0x44;
constexpr int kLabelRotation = 90;

// The range test leans on the order of the tab ids: a new id placed between kPreferencesTab and
// kHelpTab would be open to guests as well.
bool guestMayUse(int tab)
{
    return tab == HVNavTabBar::kLogoutTab || (tab >= HVNavTabBar::kPreferencesTab && tab <= HVNavTabBar::kHelpTab);
}

} // namespace

HVNavTabBar::HVNavTabBar(QWidget* parent, const char* name) : HVLabel(parent, name) {}

// Meant to run once per bar, as a second call would add another pair of arrows and connect the
// clicks again. The overlap, the tab count and the picture's size all have to be known before
// updateHeight() uses them.
void HVNavTabBar::setupTabBar()
{
    HVStyle* style = HVStyle::instance();
    if (style)
        style->applyPalette(this);
    const bool compact = sMainWindow && sMainWindow->isCompactMode();
    mTabOverlap = style ? style->navTabBarHeight(compact) : 0;
    mTabCount = createTabs();
    QPixmap tab;
    HVPaintUtils::getPixmap("sidetab", HVPixmapFactory::kSkinImage, tab, this);
    mTabWidth = tab.width();
    mTabHeight = tab.height();
    mCurrentTab = kNoTab;
    setFixedWidth(mTabWidth);
    updateHeight();
    connect(this, &HVLabel::clickedWithButtonID, this, &HVNavTabBar::buttonClicked);
    if (sMainWindow)
        connect(sMainWindow, &HVMainWindow::compactModeChanged, this, &HVNavTabBar::handleCompactModeChange);
    mBackButton = new QToolButton(this);
    mBackButton->setObjectName("qt_left_btn");
    mBackButton->setArrowType(Qt::LeftArrow);
    connect(mBackButton, &QToolButton::clicked, this, &HVNavTabBar::handleChangeScreenBackward);
    mForwardButton = new QToolButton(this);
    mForwardButton->setObjectName("qt_right_btn");
    mForwardButton->setArrowType(Qt::RightArrow);
    connect(mForwardButton, &QToolButton::clicked, this, &HVNavTabBar::handleChangeScreenForward);
    // Comes after setFixedWidth(), because the arrows are placed from the bar's width.
    placeArrowButtons(mBackButton, mForwardButton);
    updateArrows();
}

// Each tab adds its height less the overlap, and the last one shows in full, so one overlap is
// added back. Nine tabs of 100 with an overlap of 20 and a top margin of 16 give 80 * 9 + 20 + 16
// = 756.
void HVNavTabBar::updateHeight()
{
    setMaximumHeight((mTabHeight - mTabOverlap) * mTabCount + mTabOverlap + mTopMargin);
}

// Needs both arrow buttons to exist. With no main window or an empty history neither arrow can be
// pressed.
void HVNavTabBar::updateArrows()
{
    mBackButton->setEnabled(true);
    mForwardButton->setEnabled(true);
    if (!sMainWindow || sMainWindow->screenHistory().empty()) {
        mBackButton->setEnabled(false);
        mForwardButton->setEnabled(false);
        return;
    }
    // The position works as a count from one: in a history of 3 screens, position 1 enables only
    // forward, 2 enables both and 3 only back.
    const size_t position = sMainWindow->historyPosition();
    mBackButton->setEnabled(position >= 2);
    mForwardButton->setEnabled(position < sMainWindow->screenHistory().size());
}

// The order of the table is the order of the tabs from the top, and the returned count becomes
// mTabCount. The labels are marked for the translation tools here and translated when the method
// runs, so a later change of language does not reach them. kWebsiteTab gets no position here,
// although buttonClicked() handles it.
int HVNavTabBar::createTabs()
{
    const struct {
        int tab;
        const char* label;
    } tabs[] = {
        {kLogoutTab, QT_TR_NOOP("Logout")},           {kLobbiesTab, QT_TR_NOOP("Game Lobbies")},
        {kDeckBuilderTab, QT_TR_NOOP("Deck Builder")}, {kCollectionTab, QT_TR_NOOP("Collection")},
        {kPreferencesTab, QT_TR_NOOP("Preferences")},  {kCardStoreTab, QT_TR_NOOP("Card Store")},
        {kForumsTab, QT_TR_NOOP("Forums")},            {kEventsTab, QT_TR_NOOP("Events")},
        {kHelpTab, QT_TR_NOOP("Bugs/Help")},
    };
    int position = 0;
    for (const auto& each : tabs) {
        mLabels[each.tab] = tr(each.label);
        mPositions[each.tab] = position++;
    }
    return position;
}

// Side by side at the right edge, filling the top margin that the tabs leave free.
void HVNavTabBar::placeArrowButtons(QToolButton* back, QToolButton* forward)
{
    back->setGeometry(width() - 2 * kArrowWidth, 0, kArrowWidth, mTopMargin);
    forward->setGeometry(width() - kArrowWidth, 0, kArrowWidth, mTopMargin);
}

// Sets both marks, unlike the tab methods, which change only mCurrentTab. The tab given here is
// the one that the preferences and web tabs return to.
void HVNavTabBar::setCurrentTab(int tab)
{
    mCurrentTab = tab;
    mScreenTab = tab;
    update();
}

// Searches the map from tab to position backwards; a position that no tab holds gives kNoTab.
int HVNavTabBar::tabIDAt(int position) const
{
    for (const auto& [tab, at] : mPositions) {
        if (at == position)
            return tab;
    }
    return kNoTab;
}

// Only the height of the point counts. The bounds are strict, so with a step of 80 a y of 79 below
// the top margin is position 0, 80 is no tab and 81 is position 1. The step leaves out the
// overlap, which gives the shared strip to the lower tab, the one drawn later unless the upper is
// active.
int HVNavTabBar::idAt(const QPoint& point) const
{
    const int step = mTabHeight - mTabOverlap;
    const int y = point.y() - mTopMargin;
    for (int position = 0; position < mTabCount; ++position) {
        if (step * position < y && y < step * (position + 1))
            return position;
    }
    return -1;
}

// The name "cardStore" reads the entry web/cardStore under the settings' base directory name. An
// entry that is not set has to come back empty for openAddress() to show its notice.
QString HVNavTabBar::webAddress(const char* name)
{
    return HVSettings::instance()->readEntry(QString("%1/web/%2").arg(HVSettings::sBaseDirName, name));
}

void HVNavTabBar::buttonClicked(int position)
{
    const int tab = tabIDAt(position);
    // A guest's press on any other tab is dropped without a message.
    if (HVSettings::isGuest() && !guestMayUse(tab))
        return;
    // The tabs wait while a modal box asks or tells something: a tab pressed
    // under it left the box's question behind a new screen or opened a
    // second box over the first. A box that is only a window of its own
    // (the research choice, the scenario history) leaves them working.
    if (QApplication::activeModalWidget())
        return;
    switch (tab) {
    case kLogoutTab: goToLogout(); break;
    case kLobbiesTab: goToMap(); break;
    case kDeckBuilderTab: goToDeckBuilder(); break;
    case kCollectionTab: goToCollection(); break;
    case kPreferencesTab: goToPreferences(); break;
    case kCardStoreTab: goToCardStore(); break;
    case kForumsTab: goToForums(); break;
    case kEventsTab: goToEvents(); break;
    case kHelpTab: goToBugzilla(); break;
    case kWebsiteTab: goToWebsite(); break;
    default: break;
    }
}

// Lets the current screen refuse to be left. With no screen set there is nothing to ask and the
// change goes ahead.
bool HVNavTabBar::mayLeave() const
{
    return !mScreen || mScreen->canLeave();
}

// Gives 0 when the main window shows something other than a lobby screen, and the callers take 0
// as no lobby.
int HVNavTabBar::shownLobbyId() const
{
    const auto* screen = sMainWindow ? qobject_cast<const HVLobbyScreen*>(sMainWindow->currentScreen()) : nullptr;
    return screen ? screen->lobbyId() : 0;
}

void HVNavTabBar::goToLogout()
{
    if (!mayLeave())
        return;
    mCurrentTab = kLogoutTab;
    HVChangeScreenEvent::send(kLogoutScreen);
}

// Without an account it leads to the guests' lobbies and touches no lobby membership. Otherwise a
// lobby on screen is entered again, and only when none is shown may the application's current
// lobby be left before the screen changes.
void HVNavTabBar::goToMap()
{
    if (mCurrentTab == kLobbiesTab || !mayLeave())
        return;
    mCurrentTab = kLobbiesTab;
    ClientApplication* application = ClientApplication::instance();
    if (!application->getCurrentAccount()) {
        HVChangeScreenEvent::send(kGuestLobbiesScreen);
        return;
    }
    LobbyService* service = LobbyService::instance();
    if (const int shown = shownLobbyId()) {
        // The shown lobby goes first, so going to the map from a lobby screen does not leave that
        // lobby.
        service->enterLobby(shown);
    } else if (const Lobby* lobby = application->getLobby(); lobby && lobby->getGroupID() != kGeneralLobby) {
        const int group = lobby->getGroupID();
        // During a tournament both the tournament room and the tournament's own lobby are kept. If
        // that lobby is 40, groups 5 and 40 stay and group 7 is left; with no tournament, group 5
        // is left too. The general lobby never gets this far.
        const bool tournamentKeeps = application->getTournamentID() != 0
                                     && (group == kTournamentRoom || group == application->getTournamentLobbyID());
        if (!tournamentKeeps)
            service->leaveLobby(group);
    }
    HVChangeScreenEvent::send(kLobbiesScreen);
}

void HVNavTabBar::goToDeckBuilder()
{
    if (mCurrentTab == kDeckBuilderTab || !mayLeave())
        return;
    const int shown = shownLobbyId();
    const Lobby* lobby = shown ? LobbyService::instance()->getLobby(shown) : nullptr;
    const bool league = lobby && lobby->isLeague();
    // A sealed league is refused while a league id is set. The return comes before mCurrentTab
    // changes, so the mark stays on the tab of the screen still shown.
    if (league && ClientApplication::instance()->getLeagueID() != 0
        && lobby->getTournamentStructure() == kSealedStructure) {
        if (sMainWindow)
            sMainWindow->showFatalError(tr("Your league collection has not finished loading, please wait a moment "
                                           "before entering the deckbuild."));
        return;
    }
    mCurrentTab = kDeckBuilderTab;
    // The league test comes first and also guards the pointer, since league is true only for a
    // lobby that was found. Members of the league get its own deck builder and everyone else the
    // general one; both receive the shown lobby's id, or 0.
    const bool member = league && lobby->hasMember(HVSettings::getAccountID());
    HVChangeScreenEvent::send(member ? kLeagueDeckBuilderScreen : kDeckBuilderScreen, shown);
}

void HVNavTabBar::goToCollection()
{
    if (mCurrentTab == kCollectionTab || !mayLeave())
        return;
    const int shown = shownLobbyId();
    const Lobby* lobby = shown ? LobbyService::instance()->getLobby(shown) : nullptr;
    // Unlike the deck builder's test this one goes by membership: a member is refused in a league
    // of any structure, and a visitor to the same lobby passes.
    if (lobby && lobby->isLeague() && lobby->hasMember(HVSettings::getAccountID())) {
        if (sMainWindow)
            sMainWindow->showError(tr("Your cards have not finished loading. Please return to the main league "
                                      "lobby, wait a moment, then come back into the league room."));
        return;
    }
    mCurrentTab = kCollectionTab;
    HVChangeScreenEvent::send(kCollectionScreen);
}

// The preferences open over the current screen, so the mark returns to that screen's tab and
// mayLeave() is not asked.
void HVNavTabBar::goToPreferences()
{
    mCurrentTab = mScreenTab;
    HVSoundService::instance()->playSound(kPageSound);
    if (sMainWindow)
        sMainWindow->showPreferences();
}

void HVNavTabBar::openWebPage(const char* name)
{
    openAddress(webAddress(name));
}

// The screen stays as it is, so the mark goes back to its tab. The sound plays even when there is
// no address to open.
void HVNavTabBar::openAddress(const QString& address)
{
    mCurrentTab = mScreenTab;
    HVSoundService::instance()->playSound(kPageSound);
    // No address is set for the tab's page (a fresh installation sets
    // none): the tab says so in the notice of a page not opened, where a click
    // that showed nothing told nothing.
    if (address.isEmpty()) {
        if (sMainWindow)
            sMainWindow->showWindowNotice(
                window(), tr("No Web Site"), tr("No web site is set for this client, so this tab has no page to open."), true);
        return;
    }
    HVLaunchService::instance()->openURL(address, this);
}

void HVNavTabBar::goToCardStore()
{
    openWebPage("cardStore");
}

void HVNavTabBar::goToForums()
{
    openWebPage("forums");
}

void HVNavTabBar::goToBugzilla()
{
    openWebPage("help");
}

void HVNavTabBar::goToEvents()
{
    openWebPage("events");
}

// The arrows do not pass through buttonClicked(), so the screen's consent to leave is asked here,
// as it is for the forward arrow.
void HVNavTabBar::handleChangeScreenBackward()
{
    if (sMainWindow && mayLeave())
        sMainWindow->changeScreenBackward();
}

void HVNavTabBar::handleChangeScreenForward()
{
    if (sMainWindow && mayLeave())
        sMainWindow->changeScreenForward();
}

// The overlap depends on the mode, and the bar's height, the drawing and the hit test in idAt()
// all use it, so it is read again before the height is worked out.
void HVNavTabBar::handleCompactModeChange()
{
    const HVStyle* style = HVStyle::instance();
    mTabOverlap = style ? style->navTabBarHeight(sMainWindow && sMainWindow->isCompactMode()) : 0;
    updateHeight();
    updateGeometry();
    update();
}

void HVNavTabBar::drawContents(QPainter& painter)
{
    // The tabs and their engine labels are drawn together, tab by tab.
}

void HVNavTabBar::drawTab(QPaintDevice* device, int position, int tab, const QPixmap& picture)
{
    const int y = (mTabHeight - mTabOverlap) * position + mTopMargin;
    {
        // The painter's block closes before the text engine draws on the same device, since a
        // device takes one painter at a time.
        QPainter painter(device);
        painter.drawPixmap(0, y, picture);
    }
    const QString& label = mLabels[tab];
    if (label.isEmpty())
        return;
    const HVStyle* style = HVStyle::instance();
    const int textX = style ? style->navTabBarOffset() : 0;
    // The engine lays turned text out along its own direction: the tab's
    // height is the line's length.
    HVTextEngine::instance()->drawText(label, kLabelPointSize, kLabelFont, device, rect(),
                                       QRect(textX, y, mTabHeight, mTabWidth), QColor(Qt::black).rgba(),
                                       kLabelFlags, kLabelRotation);
}

void HVNavTabBar::drawEngineText(QPaintDevice* device)
{
    QPixmap tab;
    QPixmap active;
    HVPaintUtils::getPixmap(QString("%1%2").arg("sidetab", ""), HVPixmapFactory::kSkinImage, tab, this);
    HVPaintUtils::getPixmap(QString("%1%2").arg("sidetab", "_active"), HVPixmapFactory::kSkinImage, active, this);
    // Stays -1 when the current tab has no position, as with kNoTab after the setup, and then no
    // tab is drawn as active.
    int activePosition = -1;
    for (int position = 0; position < mTabCount; ++position) {
        const int id = tabIDAt(position);
        if (id == kNoTab)
            continue;
        if (id == mCurrentTab) {
            activePosition = position;
            continue;
        }
        drawTab(device, position, id, tab);
    }
    // The active tab lies over its neighbours.
    if (activePosition >= 0)
        drawTab(device, activePosition, mCurrentTab, active);
}

#include "moc_hvnavtabbar.cpp"
