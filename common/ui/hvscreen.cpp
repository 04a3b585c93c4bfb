/*
 * Base frame for the application's screens, with helpers for leaving, history, navigation and
 * placing widgets. Each resize redraws the background through the style, puts the tournament
 * monitor back in place and then emits resized(), which the navigation bar listens to. The style
 * and the main window may both be missing; the steps that need them are then skipped.
 */
#include "common/ui/hvscreen.h"

#include "common/all/datadirectory.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvstyle.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/screenhistoryentry.h"
#include "common/widgets/hvnavtabbar.h"
#include "common/widgets/hvtournamentmonitor.h"

#include <QBoxLayout>
#include <QDir>
#include <QRandomGenerator>
#include <QResizeEvent>

#include <algorithm>

namespace {

// The two-button warning's "No", and a warning that could not run or went
// while open.
constexpr int kNoResult = 1;
constexpr int kNotRunResult = -1;
// The navigation bar takes the column's height; the stretch below it the
// rest.
constexpr int kNavBarStretch = 2000;
constexpr int kNavBarSpacing = 5;

} // namespace

HVScreen::HVScreen(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    if (name)
        setObjectName(name);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
}

QString HVScreen::skinName() const
{
    const HVStyle* style = HVStyle::instance();
    return style ? style->skinName() : HVStyle::kGenericSkin;
}

// An empty text means the user may leave without being asked. Being in a tournament or its queue
// is not enough: one of the two dialogs must exist as well. If both do, the queue text replaces
// the concede text.
QString HVScreen::leaveWarning() const
{
    const bool inTournament = ClientApplication::instance()->getTournamentID() != 0;
    if (!inTournament && !(sMainWindow && sMainWindow->tournamentQueueLobby() != 0))
        return QString();
    QString warning;
    if (sMainWindow && sMainWindow->findChild<QWidget*>("matchDialog"))
        warning = tr("Leaving now will concede the match. Do you want to concede?");
    if (findChild<QWidget*>("tourneyDialog"))
        warning = tr("Leaving now will cause you to drop from the tournament queue and you will have to rejoin to "
                     "reenter the queue. Do you want to leave?");
    return warning;
}

bool HVScreen::canLeave()
{
    const QString warning = leaveWarning();
    if (warning.isEmpty())
        return true;
    auto* dialog = new HVGenericDialog(this, nullptr, Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDialogTitle(tr("Warning"));
    dialog->buildFrame();
    dialog->setModal(true);
    dialog->setupMessage(warning, tr("No"), tr("Yes"));
    centerWidget(dialog, false);
    // "No" and a refused or broken run keep the user here; "Yes" and a close
    // without an answer leave.
    const int result = dialog->exec();
    return result != kNoResult && result != kNotRunResult;
}

// The monitor is placed only once createTournamentMonitor() has run; until then just the
// background is drawn.
void HVScreen::applyStyle()
{
    HVStyle* style = HVStyle::instance();
    if (!style)
        return;
    style->drawScreenBackground(this);
    if (mTournamentMonitor)
        style->placeTournamentMonitor(this, mTournamentMonitor);
}

// The signal comes last, so its listeners run after the background and the monitor match the new
// size.
void HVScreen::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    applyStyle();
    emit resized();
}

// A screen without an entry of its own still pushes a dummy, so each call adds one step to the
// history while there is a main window.
void HVScreen::addToHistory()
{
    ScreenHistoryEntry entry;
    if (!historyEntry(entry))
        entry = ScreenHistoryEntry(ScreenHistoryEntry::kDummyKind, 0, "Dummy");
    if (sMainWindow)
        sMainWindow->pushScreenHistory(entry);
}

// Separators become forward slashes first, the form cleanPath() works on. It also strips the final
// slash, which is therefore added again: root "/opt/game/" and folder "cards" give
// "/opt/game/data/cards/".
QString HVScreen::dataPath(const QString& folder) const
{
    const QString root = QString::fromStdString(getDataDirectory().value_or(std::string()));
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(root + QString("/data/%1/").arg(folder)));
    return QDir::toNativeSeparators(path + '/');
}

void HVScreen::createNavTabBar(QBoxLayout* layout, int screenTab)
{
    if (!sMainWindow)
        return;
    HVNavTabBar* bar = sMainWindow->createNavTabBar(this);
    bar->setupTabBar();
    bar->setScreen(this);
    bar->setCurrentTab(screenTab);
    connect(this, &HVScreen::resized, bar, &HVNavTabBar::handleResize);
    layout->addSpacing(kNavBarSpacing);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(column);
    column->addWidget(bar, kNavBarStretch);
    column->addStretch(1);
}

// Sets only the size; the position follows with the next applyStyle(), which a resize triggers.
void HVScreen::createTournamentMonitor()
{
    mTournamentMonitor = new HVTournamentMonitor(this, "tournamentMonitor");
    mTournamentMonitor->setFixedSize(kMonitorWidth, kMonitorHeight);
}

void HVScreen::placeWidget(QWidget* widget, int x, int y)
{
    QPoint point(x, y);
    if (widget->isWindow())
        point = mapToGlobal(QPoint(x + this->x(), y + this->y()));
    // Negative coordinates become 0, so a child widget larger than the screen keeps its top left
    // corner visible.
    widget->move(std::max(point.x(), 0), std::max(point.y(), 0));
}

// The maximum size comes first because setFixedSize() sets it, which makes it reliable before the
// widget is shown. A widget 300 wide on a screen 800 wide lands at x 250.
void HVScreen::centerWidget(QWidget* widget, bool jitter)
{
    // An unlimited maximum gives way to the size hint.
    const int width =
        widget->maximumWidth() != QWIDGETSIZE_MAX ? widget->maximumWidth() : widget->sizeHint().width();
    const int height =
        widget->maximumHeight() != QWIDGETSIZE_MAX ? widget->maximumHeight() : widget->sizeHint().height();
    int x = (this->width() - width) / 2;
    int y = (this->height() - height) / 2;
    if (jitter) {
        QRandomGenerator* source = mJitterSource ? mJitterSource : QRandomGenerator::global();
        // bounded() excludes its upper limit, so a range of 20 would shift by -10 to 9.
        x += source->bounded(kJitterRange) - kJitterRange / 2;
        y += source->bounded(kJitterRange) - kJitterRange / 2;
    }
    placeWidget(widget, x, y);
}

#include "moc_hvscreen.cpp"
