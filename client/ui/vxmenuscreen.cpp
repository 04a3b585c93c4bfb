/*
 * Builds the start picture with its button row, keeps both fitted to the screen, and loads the
 * card data behind a progress dialog. setPreloadOnBuild has to come before buildScreen, which
 * creates the buttons in the state mDataReady gives them and queues preloadData on the event loop.
 * When the preload ends it sets mDataReady and enables Campaigns and Exit. applyStyle and
 * placeLoginDialog both take their scale from pictureScale, so the picture, the row and a login
 * dialog stay aligned. The buttons lead on by opening the campaign dialog or by sending a screen
 * change.
 */
#include "client/ui/vxmenuscreen.h"

#include "client/ui/vxcampaigndialog.h"

#include "client/kernel/vxstyle.h"
#include "client/ui/vxmainwindow.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/networking/lobbyservice.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvwidgetutils.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPalette>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kSmallImageKey = 300;
constexpr const char* kDefaultSmallImage = "vex_hall";
// Where the login dialog stands on the unscaled picture.
constexpr int kLoginDialogX = 618;
constexpr int kLoginDialogY = 430;

// The palette colour alone would not show: a plain child widget paints its Window colour only with
// autoFillBackground on.
void setMenuBlack(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The rich-text name of the archetype's small picture; empty without an
// image name.
QString smallImageName(const Archetype& archetype)
{
    ValueData value;
    if (!archetype.getSortValue(kSmallImageKey, value))
        return QString();
    // A value that is present but not a string selects the default picture, giving
    // "small_vex_hall"; a string value "abc" gives "small_abc". Only a missing value gives the
    // empty name that preloadData skips.
    const QString name = value.isStringValue() ? QString::fromStdString(value.getValueAsString()) : kDefaultSmallImage;
    return "small_" + name;
}

} // namespace

VXMenuScreen::VXMenuScreen(QWidget* parent, const char* name) : HVScreen(parent, name) {}

void VXMenuScreen::setPreloadOnBuild(bool preload)
{
    // The buttons read mDataReady when they are created, so clearing it here makes them start
    // disabled until preloadData has finished.
    mPreloadOnBuild = preload;
    mDataReady = false;
}

// Needs mButtonParent with its layout already set, as the button is appended to that layout. The
// order of the calls is therefore the order of the buttons from left to right.
HVPushButton* VXMenuScreen::addButton(const char* name, const QString& label)
{
    auto* button = new HVPushButton(mButtonParent, name);
    button->setPixmapName("button_lg");
    button->setText(label);
    button->setEnabled(mDataReady);
    mButtonParent->layout()->addWidget(button);
    return button;
}

void VXMenuScreen::buildScreen()
{
    setMenuBlack(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* column = new QVBoxLayout;
    row->addLayout(column);
    row->addStretch(1);

    mContent = new QWidget(this);
    mContent->setObjectName("content");
    mContent->setAutoFillBackground(true);
    column->addWidget(mContent);
    // The unscaled image is kept as the source for every later scaling, and its pixmap is kept so
    // that showing it at full size needs no new conversion.
    HVPaintUtils::getImage("menubackground", HVPixmapFactory::kGeneralImage, mBackgroundImage, this);
    mContent->setFixedSize(mBackgroundImage.size());
    mBackgroundPixmap = QPixmap::fromImage(mBackgroundImage);

    mButtonParent = new QWidget(mContent);
    mButtonParent->setObjectName("buttonParent");
    setMenuBlack(mButtonParent);
    auto* buttons = new QHBoxLayout(mButtonParent);
    buttons->setContentsMargins(0, 0, 0, 0);

    auto* login = addButton("loginButton", tr("Login"));
    login->setCheckable(true);
    connect(login, &QAbstractButton::toggled, this, &VXMenuScreen::loginToggled);
    connect(this, &VXMenuScreen::loginDialogDone, login, &HVPushButton::toggleOff);
    HVPushButton* deckBuilder = addButton("deckBuilderButton", tr("Deck Builder"));
    connect(deckBuilder, &QAbstractButton::clicked, this, &VXMenuScreen::deckBuilderPressed);
    HVPushButton* collection = addButton("collectionManagerButton", tr("Collection"));
    connect(collection, &QAbstractButton::clicked, this, &VXMenuScreen::collectionManagerPressed);
    mCampaignButton = addButton("campaignButton", tr("Campaigns"));
    connect(mCampaignButton, &QAbstractButton::clicked, this, &VXMenuScreen::campaignsPressed);
    HVPushButton* practice = addButton("singlePlayerButton", tr("Practice Mode"));
    connect(practice, &QAbstractButton::clicked, this, &VXMenuScreen::singlePlayerPressed);
    mExitButton = addButton("exitButton", tr("Exit"));
    connect(mExitButton, &QAbstractButton::clicked, this, &VXMenuScreen::quitPressed);
    buttons->addStretch(1);
    // Only Campaigns and Exit lead anywhere in this client.
    for (QWidget* unused : std::initializer_list<QWidget*>{login, deckBuilder, collection, practice})
        unused->setEnabled(false);
    // The row is 111 * 6 = 666 pixels wide. applyStyle moves the row with the picture's scale but
    // leaves this width alone.
    mButtonParent->setFixedWidth(kButtonWidth * kButtonCount);
    mButtonParent->adjustSize();

    // Arriving at this screen starts afresh: the way back and the kept chat are dropped if there
    // is a main window, and the lobby service is reset in either case.
    if (sMainWindow) {
        sMainWindow->clearScreenHistory();
        sMainWindow->clearKeptChat();
    }
    LobbyService::instance()->reset();
    // A zero timer runs the preload from the event loop, after buildScreen has returned, so the
    // long loading does not hold up the building of the screen.
    if (mPreloadOnBuild)
        QTimer::singleShot(0, this, &VXMenuScreen::preloadData);
    applyStyle();
}

void VXMenuScreen::leaveScreen()
{
    loginToggled(false);
}

QString VXMenuScreen::skinName() const
{
    return VXStyle::kSkin;
}

void VXMenuScreen::screenHook()
{
    HVScreen::screenHook();
    placeLoginDialog();
}

void VXMenuScreen::preloadData()
{
    ArchetypeDB& archetypes = ArchetypeDB::instance();
    const int total = archetypes.getIndexSize();
    // The dialog belongs to the unique_ptr and goes away when the preload returns. It has no
    // cancel button, so loading runs to the end, and a minimum duration of 0 does away with Qt's
    // usual delay before showing it.
    auto progress = std::make_unique<QProgressDialog>(this, Qt::Dialog | Qt::FramelessWindowHint);
    progress->setObjectName("progress");
    progress->setLabelText("Initializing...");
    progress->setCancelButton(nullptr);
    progress->setMaximum(total);
    progress->setMinimumDuration(0);
    progress->setWindowModality(Qt::WindowModal);
    QCoreApplication::processEvents();

    archetypes.preloadAll();
    std::vector<int32_t> ids;
    archetypes.listIndexEntries(ids);
    for (size_t entry = 0; entry < ids.size(); ++entry) {
        // With 25 entries this reports 0, 10 and 20, and the call after the loop reports 25.
        // Processing events here keeps the window painting while the loop holds the main thread.
        if (entry % kProgressStep == 0) {
            progress->setValue(static_cast<int>(entry));
            emit preloadProgress(static_cast<int>(entry));
            QCoreApplication::processEvents();
        }
        const Archetype* archetype = archetypes.getArchetype(ids[entry]);
        if (!archetype)
            continue;
        const QString name = smallImageName(*archetype);
        // Several archetypes may name the same picture. The first one registers it, and the later
        // ones find it here and spare the loading.
        if (name.isEmpty() || !HVMimeSourceFactory::pixmap(name).isNull())
            continue;
        QImage image;
        HVPaintUtils::getImage(name, HVPixmapFactory::kCardImage, image);
        HVMimeSourceFactory::setPixmap(name, QPixmap::fromImage(image));
    }
    progress->setValue(total);
    emit preloadProgress(total);
    // Set last, so that a button created from now on starts enabled, while the two existing ones
    // are enabled by hand below.
    mDataReady = true;
    mCampaignButton->setEnabled(true);
    mExitButton->setEnabled(true);
}

void VXMenuScreen::campaignsPressed()
{
    // The page is chosen before buildPage fills it, and the dialog is centred and shown only once
    // it has its content.
    auto* dialog = new VXCampaignDialog(this, "campaignDialog");
    dialog->setDialogTitle(tr("Campaign Games"));
    dialog->buildFrame();
    dialog->setPage(VXCampaignDialog::kSplashPage);
    dialog->buildPage();
    centerWidget(dialog, false);
    dialog->show();
}

void VXMenuScreen::quitPressed()
{
    HVChangeScreenEvent::send(VXMainWindow::kExitScreen);
}

double VXMenuScreen::pictureScale() const
{
    // Without a picture there is no size to divide by, so the scale falls back to 1.
    if (mBackgroundImage.isNull())
        return 1.0;
    // The smaller ratio makes both sides fit. A 1000 by 800 picture on a 500 by 600 screen has the
    // ratios 0.5 and 0.75 and is shown at 0.5, as 500 by 400. The cap at 1 keeps a larger screen
    // from enlarging it.
    const double scale = std::min(double(width()) / mBackgroundImage.width(),
                                  double(height()) / mBackgroundImage.height());
    return std::min(scale, 1.0);
}

void VXMenuScreen::applyStyle()
{
    // There is nothing to fit until buildScreen has made the content widget.
    if (!mContent)
        return;
    const double scale = pictureScale();
    if (scale < 1.0) {
        const QSize scaled(int(mBackgroundImage.width() * scale), int(mBackgroundImage.height() * scale));
        const QPixmap pixmap = QPixmap::fromImage(
            mBackgroundImage.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        HVWidgetUtils::setBackgroundPixmap(mContent, pixmap);
        mContent->setFixedSize(scaled);
        // At scale 0.5 a picture 400 pixels high puts the top of the row at 400 - 30 = 370.
        mButtonParent->move(0, scaled.height() - int(scale * kButtonRowRise));
    } else {
        HVWidgetUtils::setBackgroundPixmap(mContent, mBackgroundPixmap);
        mContent->setFixedSize(mBackgroundPixmap.size());
        mButtonParent->move(0, mBackgroundPixmap.height() - kButtonRowRise);
    }
    placeLoginDialog();
}

void VXMenuScreen::placeLoginDialog()
{
    // The dialog is looked up by object name on each call, so no pointer to it can go stale;
    // without one there is nothing to place.
    QWidget* dialog = findChild<QWidget*>("loginDialog");
    if (!dialog || !mContent)
        return;
    const double scale = pictureScale();
    // The position is measured on the picture, which the stretches centre in the screen, so it has
    // to be mapped to the screen's coordinates. At scale 0.5 the point on the picture is (309,
    // 215).
    dialog->move(mContent->mapTo(this, QPoint(int(kLoginDialogX * scale), int(kLoginDialogY * scale))));
}

#include "moc_vxmenuscreen.cpp"
