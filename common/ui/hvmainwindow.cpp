#include "common/ui/hvmainwindow.h"

#include <QResizeEvent>

#include "common/kernel/hvdeckprinter.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/valuedata.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/textcleaning.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvpreferencesdialog.h"
#include "common/ui/hvscreen.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>

#include <algorithm>

HVMainWindow* sMainWindow = nullptr;

HVMainWindow::HVMainWindow(QWidget* parent, const char* name, bool fullScreen) : QFrame(parent)
{
    if (name)
        setObjectName(name);
    const QRect area = usableScreenArea(fullScreen);
    resize(std::min(area.width(), kInitialWidth), std::min(area.height(), kInitialHeight));
    limitMaximumSize(fullScreen);
    mScreenLayout = new QHBoxLayout(this);
    mScreenLayout->setContentsMargins(0, 0, 0, 0);
    if (sEventSink)
        sEventSink->installEventFilter(this);
}

QRect HVMainWindow::usableScreenArea(bool fullScreen) const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, kInitialWidth, kInitialHeight);
    const bool whole = fullScreen || windowState().testFlag(Qt::WindowFullScreen);
    return whole ? screen->geometry() : screen->availableGeometry();
}

void HVMainWindow::limitMaximumSize(bool fullScreen)
{
    setMaximumSize(usableScreenArea(fullScreen).size());
}

void HVMainWindow::setInitialScreen(HVScreen* screen)
{
    mCurrentScreen = screen;
    screen->resize(size());
    mScreenLayout->addWidget(screen);
}

void HVMainWindow::showError(const QString& text)
{
    auto* dialog = new HVGenericDialog(this, nullptr, Qt::Window | Qt::FramelessWindowHint);
    dialog->setDialogTitle(tr("Error"));
    // The text is shown as it stands, whatever markup it holds.
    dialog->setupOkMessage(escapeEngineMarkup(text));
    dialog->setErrorAction(0);
    dialog->adjustSize();
    dialog->move(mapToGlobal(rect().center()) - dialog->rect().center());
    dialog->show();
}

HVPreferencesDialog* HVMainWindow::showPreferences()
{
    if (auto* open = findChild<HVPreferencesDialog*>("prefDialog"))
        return open;
    auto* dialog = new HVPreferencesDialog(this, "prefDialog");
    dialog->setFixedSize(600, 420);
    dialog->buildFrame();
    dialog->move(mapToGlobal(rect().center()) - dialog->rect().center());
    dialog->show();
    return dialog;
}

namespace {

// The account's overall rating, 0 when it is not an integer.
constexpr int32_t kOverallRatingKey = 4040;
// In the deck builder.
constexpr int32_t kDeckBuilderStatus = 6;

const char* playerIconName(const Account& account)
{
    const int32_t role = account.getRole();
    if (role == 1 || role == 2)
        return "playerlist_icon_staff";
    if (role == 3)
        return "playerlist_icon_volunteer";
    if (account.getStatus() == kDeckBuilderStatus)
        return "playerlist_icon_deckbuilder";
    ValueData rating;
    const int32_t value = account.getPropertySet().getProperty(kOverallRatingKey, rating) && rating.isIntegerValue()
                              ? rating.getValueAsInteger()
                              : 0;
    if (value < 1750)
        return "playerlist_icon_bronze";
    return value < 1900 ? "playerlist_icon_silver" : "playerlist_icon_gold";
}

} // namespace

QPixmap HVMainWindow::playerListIcon(int accountId) const
{
    const Account* account = AccountRegistry::instance()->find(accountId);
    QPixmap icon;
    if (account)
        HVPaintUtils::getPixmap(playerIconName(*account), HVPixmapFactory::kGeneralImage, icon);
    return icon;
}

HVDeckPrinter* HVMainWindow::createDeckPrinter(HVScreen* screen)
{
    return new HVDeckPrinter(screen, "deckPrinter");
}

void HVMainWindow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    updateCompactMode(event->size().height());
}

void HVMainWindow::updateCompactMode(int height)
{
    const bool wasCompact = mCompactMode;
    const bool wasMinor = mMinorCompactMode;
    mCompactMode = height < kCompactHeight;
    if (!mCompactMode)
        mMinorCompactMode = height < kMinorCompactHeight;
    if (mCompactMode != wasCompact)
        emit compactModeChanged();
    if (mMinorCompactMode != wasMinor)
        emit minorCompactModeChanged();
}
