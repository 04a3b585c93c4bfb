/*
 * Shows a closing picture centred on black, with links and buttons that open web pages or quit the
 * program. buildScreen creates the widgets as children of mContent and ends with applyStyle, which
 * fits picture and widgets to the screen's present size. The link and buy slots each pass a
 * settings key and a default address to openPage, which lets the settings override the address.
 */
#include "client/ui/vxexitscreen.h"

#include "client/kernel/vxstyle.h"
#include "common/kernel/hvlaunchservice.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvwidgetutils.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPalette>

#include <algorithm>

namespace {

// The children's places on the unscaled picture.
constexpr QPoint kPalsterLogoPlace(31, 662);
constexpr QPoint kHvpLogoPlace(137, 662);
constexpr QPoint kVexhallLinkPlace(287, 672);
constexpr QPoint kBuyButtonPlace(793, 570);
constexpr QPoint kExitButtonPlace(793, 600);

void placeAtPreferredSize(QWidget* widget, const QPoint& place)
{
    // The size hint follows from the pixmap or text, so a widget must have its content before it
    // is placed.
    widget->setGeometry(QRect(place, widget->sizeHint()));
}

} // namespace

VXExitScreen::VXExitScreen(QWidget* parent, const char* name) : HVScreen(parent, name) {}

HVLabel* VXExitScreen::addLink(const char* name, const char* pixmapName)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(pixmapName, HVPixmapFactory::kGeneralImage, pixmap);
    // The label is a child of mContent, so its place counts from the picture's corner and not from
    // the screen's. mContent must therefore exist before a link or button is added.
    auto* label = new HVLabel(mContent, name);
    label->setPixmap(pixmap);
    return label;
}

HVPushButton* VXExitScreen::addButton(const char* name, const QString& label)
{
    auto* button = new HVPushButton(mContent, name);
    button->setPixmapName("button_lg");
    button->setText(label);
    return button;
}

void VXExitScreen::buildScreen()
{
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // black would not show.
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Equal stretches on both sides keep the picture in the middle when the screen is wider.
    row->addStretch(1);
    auto* column = new QVBoxLayout;
    row->addLayout(column);
    row->addStretch(1);

    mContent = new QWidget(this);
    mContent->setObjectName("content");
    mContent->setAutoFillBackground(true);
    column->addWidget(mContent);
    HVPaintUtils::getImage("demo_bg", HVPixmapFactory::kGeneralImage, mBackgroundImage, this);
    mContent->setFixedSize(mBackgroundImage.size());
    // Both forms are kept: the pixmap is ready for full size, while the image is the unreduced
    // source for each scaling, so repeated resizing does not add up losses.
    mBackgroundPixmap = QPixmap::fromImage(mBackgroundImage);

    mPalsterLogo = addLink("palsterLogo", "logo_palster");
    connect(mPalsterLogo, &HVLabel::clicked, this, &VXExitScreen::palsterLogoPressed);
    mHvpLogo = addLink("hvpLogo", "logo_HVP");
    connect(mHvpLogo, &HVLabel::clicked, this, &VXExitScreen::hvpLogoPressed);
    mVexhallLink = addLink("vexhallLink", "http");
    connect(mVexhallLink, &HVLabel::clicked, this, &VXExitScreen::vexhallLinkPressed);
    mBuyButton = addButton("buyButton", tr("Buy Now"));
    connect(mBuyButton, &QAbstractButton::clicked, this, &VXExitScreen::buyPressed);
    mExitButton = addButton("exitButton", tr("Exit"));
    connect(mExitButton, &QAbstractButton::clicked, this, &VXExitScreen::quitPressed);

    if (sMainWindow) {
        sMainWindow->clearScreenHistory();
        sMainWindow->clearKeptChat();
    }
    // The lobby service is reset whether or not there is a main window.
    LobbyService::instance()->reset();
    // This comes last because applyStyle uses all the links and buttons without checking them.
    applyStyle();
}

QString VXExitScreen::skinName() const
{
    return VXStyle::kSkin;
}

void VXExitScreen::applyStyle()
{
    // A call before buildScreen, or with a picture that could not be loaded, has nothing to fit.
    // This also keeps a width or height of 0 out of the divisions below.
    if (!mContent || mBackgroundImage.isNull())
        return;
    const QSize picture = mBackgroundImage.size();
    if (height() < picture.height() || width() < picture.width()) {
        // The smaller ratio wins, so the whole picture fits and keeps its shape. A picture of 1000
        // by 800 on a screen of 500 by 600 has the ratios 0.5 and 0.75, and is drawn at 500 by
        // 400.
        const double scale = std::min(double(width()) / picture.width(), double(height()) / picture.height());
        const QSize scaled(int(picture.width() * scale), int(picture.height() * scale));
        // The aspect ratio may be ignored here because the target size already has the picture's
        // proportions, apart from rounding down to whole pixels.
        HVWidgetUtils::setBackgroundPixmap(
            mContent, QPixmap::fromImage(mBackgroundImage.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        mContent->setFixedSize(scaled);
        return;
    }
    HVWidgetUtils::setBackgroundPixmap(mContent, mBackgroundPixmap);
    mContent->setFixedSize(picture);
    // The places are measured on the unscaled picture, so they are applied only in this branch,
    // where it is shown at full size.
    placeAtPreferredSize(mPalsterLogo, kPalsterLogoPlace);
    placeAtPreferredSize(mHvpLogo, kHvpLogoPlace);
    placeAtPreferredSize(mVexhallLink, kVexhallLinkPlace);
    placeAtPreferredSize(mBuyButton, kBuyButtonPlace);
    placeAtPreferredSize(mExitButton, kExitButtonPlace);
}

QString VXExitScreen::pageAddress(const char* key, const char* defaultAddress)
{
    // The default address is used when the settings have no entry for the key.
    return HVSettings::instance()->readEntry(key, defaultAddress);
}

void VXExitScreen::openPage(const char* key, const char* defaultAddress)
{
    HVLaunchService::instance()->openURL(pageAddress(key, defaultAddress), this);
}

void VXExitScreen::palsterLogoPressed()
{
    openPage(kPublisherPageKey, kPublisherPage);
}

void VXExitScreen::hvpLogoPressed()
{
    openPage(kMakerPageKey, kMakerPage);
}

void VXExitScreen::vexhallLinkPressed()
{
    openPage(kGamePageKey, kGamePage);
}

void VXExitScreen::buyPressed()
{
    openPage(kBuyPageKey, kBuyPage);
}

void VXExitScreen::quitPressed()
{
    // This asks the event loop to end with code 0, so the call returns and the program leaves once
    // control is back in the loop.
    QCoreApplication::exit(0);
}

#include "moc_vxexitscreen.cpp"
