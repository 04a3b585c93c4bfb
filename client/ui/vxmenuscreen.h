#pragma once

#include "common/ui/hvscreen.h"

#include <QImage>
#include <QPixmap>

class HVPushButton;

// The first screen of the client: the picture "menubackground" with a row of
// six large buttons along its lower edge. Built for the first time at
// start-up, it also preloads the card data; only Campaigns and Exit lead
// anywhere.
class VXMenuScreen : public HVScreen
{
    Q_OBJECT

public:
    // The button row stands this far above the picture's bottom edge, at the
    // picture's scale.
    static constexpr int kButtonRowRise = 60;
    static constexpr int kButtonWidth = 111;
    static constexpr int kButtonCount = 6;
    // The progress is shown every this many archetypes.
    static constexpr int kProgressStep = 10;

    VXMenuScreen(QWidget* parent, const char* name);

    // With true, building the screen schedules the data preload; the buttons
    // wait for it, disabled.
    void setPreloadOnBuild(bool preload);
    bool isPreloadOnBuild() const { return mPreloadOnBuild; }
    bool isDataReady() const { return mDataReady; }

    void buildScreen() override;
    void leaveScreen() override;
    QString skinName() const override;
    void screenHook() override;
    // Fits the picture to the screen: unscaled when it fits, else scaled
    // down smoothly by the smaller ratio, the button row with it.
    void applyStyle() override;

public slots:
    // Builds every card definition and registers each small card picture
    // with rich text once.
    void preloadData();
    void loginToggled(bool on) {}
    void loginDialogDestroyed() {}
    void deckBuilderPressed() {}
    void collectionManagerPressed() {}
    // Opens the first page of the campaign dialog.
    void campaignsPressed();
    void singlePlayerPressed() {}
    // Asks for the exit screen.
    void quitPressed();

signals:
    void loginDialogDone();
    // The preload's progress as it shows it, from 0 to the number of
    // archetypes.
    void preloadProgress(int value);

private:
    HVPushButton* addButton(const char* name, const QString& label);
    // The picture's scale on the screen: below 1 only when it does not fit.
    double pictureScale() const;
    void placeLoginDialog();

    QWidget* mContent = nullptr;
    QWidget* mButtonParent = nullptr;
    HVPushButton* mCampaignButton = nullptr;
    HVPushButton* mExitButton = nullptr;
    QImage mBackgroundImage;
    QPixmap mBackgroundPixmap;
    bool mPreloadOnBuild = false;
    bool mDataReady = true;
};
