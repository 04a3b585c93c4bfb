#pragma once

#include "common/ui/hvscreen.h"

#include <QImage>
#include <QPixmap>

class HVLabel;
class HVPushButton;

// The last screen: the picture "demo_bg" with the publisher's and the
// maker's logos, a link to the game's site, "Buy Now" and "Exit", which
// ends the program. The four web addresses are settings.
class VXExitScreen : public HVScreen
{
    Q_OBJECT

public:
    // The settings keys of the four pages and the addresses used without
    // them.
    static constexpr const char* kPublisherPageKey = "/links/publisher";
    static constexpr const char* kMakerPageKey = "/links/maker";
    static constexpr const char* kGamePageKey = "/links/game";
    static constexpr const char* kBuyPageKey = "/links/buy";
    static constexpr const char* kPublisherPage = "https://www.palster.example/";
    static constexpr const char* kMakerPage = "https://www.hvp.example/";
    static constexpr const char* kGamePage = "https://www.vexhall.example/";
    static constexpr const char* kBuyPage = "https://www.palster.example/vexhall/";

    VXExitScreen(QWidget* parent, const char* name);

    // The address of the page under the settings key, the default without
    // one; the game's page is also the side tabs' web site where they have
    // none of their own.
    static QString pageAddress(const char* key, const char* defaultAddress);

    void buildScreen() override;
    QString skinName() const override;
    // Fits the picture to the screen; the children take their places only
    // on an unscaled picture.
    void applyStyle() override;

public slots:
    void palsterLogoPressed();
    void hvpLogoPressed();
    void vexhallLinkPressed();
    void buyPressed();
    // Ends the event loop with status 0.
    void quitPressed();

private:
    HVLabel* addLink(const char* name, const char* pixmapName);
    HVPushButton* addButton(const char* name, const QString& label);
    void openPage(const char* key, const char* defaultAddress);

    QWidget* mContent = nullptr;
    HVPushButton* mBuyButton = nullptr;
    HVPushButton* mExitButton = nullptr;
    HVLabel* mPalsterLogo = nullptr;
    HVLabel* mHvpLogo = nullptr;
    HVLabel* mVexhallLink = nullptr;
    QImage mBackgroundImage;
    QPixmap mBackgroundPixmap;
};
