#pragma once

#include "common/ui/hvscreen.h"
#include "common/widgets/hvlabel.h"

#include <QPointer>

#include <map>

class QToolButton;

// The column of side tabs of every screen that lead to the client's main
// places, with two small arrows over it that walk the main window's screen
// history. Every change first asks the owning screen whether it may be left.
class HVNavTabBar : public HVLabel
{
    Q_OBJECT

public:
    // Tab ids.
    enum Tab {
        kNoTab = 0,
        kLogoutTab = 1,
        kLobbiesTab = 2,
        kDeckBuilderTab = 3,
        kCollectionTab = 4,
        kPreferencesTab = 5,
        kCardStoreTab = 6,
        kForumsTab = 7,
        kEventsTab = 8,
        kHelpTab = 9,
        kWebsiteTab = 10,
    };
    static constexpr int kTopMargin = 15;
    static constexpr int kArrowWidth = 10;

    HVNavTabBar(QWidget* parent, const char* name);

    // Completes the bar: tabs, size, arrows. Once, right after creation.
    void setupTabBar();
    void setScreen(HVScreen* screen) { mScreen = screen; }
    // The tab drawn active, and the owning screen's tab.
    void setCurrentTab(int tab);
    void clearCurrentTab() { mCurrentTab = kNoTab; }
    int currentTab() const { return mCurrentTab; }
    int screenTab() const { return mScreenTab; }
    int tabOverlap() const { return mTabOverlap; }
    QToolButton* backButton() const { return mBackButton; }
    QToolButton* forwardButton() const { return mForwardButton; }

    // The tab id at the position, 0 when none.
    int tabIDAt(int position) const;
    // The tab position under the point; -1 between tabs and in the top
    // margin.
    int idAt(const QPoint& point) const override;
    // The address a web tab opens: the setting "<base>/web/<name>".
    static QString webAddress(const char* name);

public slots:
    void goToLogout();
    void goToMap();
    void goToDeckBuilder();
    void goToCollection();
    void goToPreferences();
    virtual void goToCardStore();
    virtual void goToForums();
    virtual void goToBugzilla();
    virtual void goToEvents();
    virtual void goToWebsite() {}
    // Runs the action of the tab at the position; guests reach only Logout,
    // Preferences and the web pages.
    void buttonClicked(int position);
    void handleCompactModeChange();
    void handleChangeScreenBackward();
    void handleChangeScreenForward();

protected:
    // The labels and positions of the tabs; the number of tabs.
    virtual int createTabs();
    virtual void placeArrowButtons(QToolButton* back, QToolButton* forward);
    // The tabs are drawn with their labels, tab by tab, the active one last.
    void drawContents(QPainter& painter) override;
    void drawEngineText(QPaintDevice* device) override;
    // The strip above the tabs that holds the arrows; set before setupTabBar.
    void setTopMargin(int height) { mTopMargin = height; }
    // Shows the screen's own tab again, clicks and opens the web page of the
    // setting's name; a page without an address is told in a notice.
    void openWebPage(const char* name);
    // The same for an address of its own.
    void openAddress(const QString& address);

    std::map<int, QString> mLabels;
    std::map<int, int> mPositions;

private:
    bool mayLeave() const;
    // The lobby id of the lobby screen shown, 0 for another screen.
    int shownLobbyId() const;
    void updateHeight();
    void updateArrows();
    void drawTab(QPaintDevice* device, int position, int tab, const QPixmap& picture);

    int mTabWidth = -1;
    int mTabHeight = -1;
    int mTabCount = 0;
    int mCurrentTab = kNoTab;
    int mScreenTab = kNoTab;
    QPointer<HVScreen> mScreen;
    int mTabOverlap = 0;
    int mTopMargin = kTopMargin;
    QToolButton* mBackButton = nullptr;
    QToolButton* mForwardButton = nullptr;
};
