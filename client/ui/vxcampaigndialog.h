#pragma once

#include "common/ui/hvgenericdialog.h"

#include <cstdint>
#include <string>

class VXCampaignList;

// The way from the campaigns to a scenario against the computer, one page
// per instance: the splash page (0), the campaigns (1) and the scenarios of
// one campaign with the difficulty (2). Moving to another page opens a new
// dialog for it and closes this one.
class VXCampaignDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 490;
    static constexpr int kHeight = 520;
    enum Page { kSplashPage = 0, kCampaignsPage = 1, kScenariosPage = 2 };
    // The difficulties, from "Ensign" to "Admiral"; a scenario started with
    // nothing stored plays as a captain, and the drop-down shows the same.
    static constexpr int kDefaultDifficulty = 3;
    inline static const char* const kDifficultySetting = "sp-difficulty";
    inline static const char* const kDifficultyOption = "difficultylevel";
    // The galaxy's property that names the scenario on the board.
    static constexpr int32_t kScenarioTitleKey = 4031;

    VXCampaignDialog(QWidget* parent, const char* name);

    void setPage(int page) { mPage = page; }
    int getPage() const { return mPage; }
    void setCampaignID(int32_t campaignID) { mCampaignID = campaignID; }
    int32_t getCampaignID() const { return mCampaignID; }
    VXCampaignList* getCampaignList() const { return mCampaignList; }
    // After buildFrame: the button bar, the close and help buttons and the
    // content of the page.
    void buildPage();
    // The difficulty a scenario starts with now.
    static int storedDifficulty();

public slots:
    void exitPressed();
    void campaignsPressed();
    void backFromCampaignPressed();
    void enterCampaignPressed();
    void backFromScenarioPressed();
    void enterScenarioPressed();
    void startScenario(int scenarioID);
    void handleDifficultyChanged(int difficulty);

private:
    void buildSplashPage();
    void buildCampaignsPage();
    void buildScenariosPage();
    QWidget* makeListContent();
    void openPage(int page, const QString& title, int32_t campaignID = 0);
    void showPrologue(int32_t scenarioID, const std::string& prologue);
    // Starts the scenario, with its prologue in the game's history when the
    // flag says so.
    void launch(int32_t scenarioID, bool withPrologue);

    int mPage = kSplashPage;
    int32_t mCampaignID = 0;
    VXCampaignList* mCampaignList = nullptr;
};
