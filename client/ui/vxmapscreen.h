#pragma once

#include "common/ui/hvscreen.h"

#include <QString>

class HVLabel;
class QBoxLayout;
class QTimerEvent;

// The hub of the online client: the message of the day, the races and
// card-set lore with links to the game's web pages, a column of lobby
// buttons with a hover description and picture, four link buttons, a log-out
// button and the five tech emblems.
class VXMapScreen : public HVScreen
{
    Q_OBJECT

public:
    // Lobby button ids.
    enum LobbyButton {
        kCasualButton = 0,
        kTournamentButton = 1,
        kDeckBuilderButton = 2,
        kCollectionButton = 3,
        kTradeButton = 4,
        kCampaignButton = 6,
        kPracticeButton = 7,
    };
    // The description box stays this long after the mouse left the buttons.
    static constexpr int kLeaveDelayMilliseconds = 250;
    static constexpr int kHistoryKind = 2;
    // The settings keys of the web pages; each race's manual page and each
    // card set's article is the key followed by "/" and the race name or
    // the lore id.
    static constexpr const char* kRacePageKey = "/links/races";
    static constexpr const char* kLorePageKey = "/links/lore";
    static constexpr const char* kArchivePageKey = "/links/archive";
    static constexpr const char* kFaqPageKey = "/links/faq";

    VXMapScreen(QWidget* parent, const char* name);

    void setReturnToCampaigns(bool returnToCampaigns) { mReturnToCampaigns = returnToCampaigns; }
    // The lobby button whose dialog was opened last from any hub.
    static int lastDialogChoice() { return sLastDialogChoice; }
    static void setLastDialogChoice(int id) { sLastDialogChoice = id; }

    void buildScreen() override;
    bool historyEntry(ScreenHistoryEntry& entry) const override;

    // The address a page opens, from the settings or the built-in default;
    // empty for an id without a page.
    static QString racePage(int raceId);
    static QString lorePage(int loreId);
    static QString archivePage();
    static QString faqPage();

public slots:
    void handleLogOutClicked();
    void handleLobbyButtonClicked(int id);
    void handleLobbyButtonEntered(int id);
    void handleLobbyButtonLeft();
    void handleLobbyButtonLeftAfterDelay();
    void handleRaceButtonClicked(int raceId);
    void handleLoreButtonClicked(int loreId);
    void goToStrategies();
    void goToArticles();
    void goToFAQHelp();
    void goToPreferences();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void buildLeftColumn(QBoxLayout* screenLayout);
    void buildCentreColumn(QBoxLayout* screenLayout);
    void buildLobbyPanel(QWidget* parent, QBoxLayout* layout);
    void buildRightColumn(QBoxLayout* screenLayout);
    void addLobbyButton(int id, const QString& label, QWidget* parent, QBoxLayout* layout);
    void addPicture(QWidget* parent, QBoxLayout* layout, const QString& pixmapName);
    void addRaceButton(QWidget* parent, QBoxLayout* layout, const QString& raceName, int raceId);
    void addLoreButton(QWidget* parent, QBoxLayout* layout, const QString& label, int id);
    void addLinkButton(QWidget* parent, QBoxLayout* layout, const QString& label, void (VXMapScreen::*slot)());
    void joinLobby(int groupId);
    void openCampaignDialog();
    void openPracticeDialog();
    // The description box painted with the button's title and description.
    QPixmap descriptionPixmap(int id) const;
    void killLeaveTimer();

    HVLabel* mDescriptionLabel = nullptr;
    HVLabel* mPictureLabel = nullptr;
    int mHoveredLobbyButton = -1;
    int mLeaveTimerId = -1;
    bool mReturnToCampaigns = false;

    static int sLastDialogChoice;
};
