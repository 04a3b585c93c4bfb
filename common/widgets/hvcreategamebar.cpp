/*
 * Lays out a strip of buttons and a sort choice, and looks up the current screen at each click
 * instead of keeping one, so that an action reaches whatever screen is shown at that moment.
 * build() has to run before setLobbyID() for a stored sort order to be selected. mDialogOpen is
 * set when the dialog is shown and cleared by the dialog's destruction.
 */
#include "common/widgets/hvcreategamebar.h"

#include "common/kernel/hvdatasource.h"
#include "common/kernel/hvlobbydatasource.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/ui/hvlobbyscreen.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcreategamedialog.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvwidgetutils.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kTileWidth = 64;

HVScreen* currentScreen()
{
    return sMainWindow ? sMainWindow->currentScreen() : nullptr;
}

} // namespace

HVCreateGameBar::HVCreateGameBar(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(name);
}

void HVCreateGameBar::setLobbyID(int lobbyId)
{
    mLobbyID = lobbyId;
    // The order is stored per lobby and account: lobby 7 reads "/lobby7/sortKey/". The default of
    // -1 stands for nothing stored.
    const int stored = HVSettings::instance()->readAccountNumEntry(QString("/lobby%1/sortKey/").arg(lobbyId), -1);
    // The four sort keys are consecutive, 4018 to 4021, so one range test accepts them all and
    // turns away -1 or an outdated value.
    if (mSortDropDown && stored >= kMatchIDSortKey && stored <= kPlayersSortKey)
        mSortDropDown->itemSelected(stored);
}

void HVCreateGameBar::build()
{
    QPixmap bar;
    HVPaintUtils::getPixmap("buttonbar", HVPixmapFactory::kSkinImage, bar, this);
    QPixmap background;
    HVPaintUtils::tilePixmap(bar, background, kTileWidth, bar.height());
    HVWidgetUtils::setBackgroundPixmap(this, background);
    setAutoFillBackground(true);
    setFixedHeight(bar.height());
    // The layout must exist before buildButtons(), which does nothing without it.
    mLayout = new QHBoxLayout(this);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->setSpacing(0);
    mLayout->addSpacing(3);
    buildButtons(background);
    mLayout->addStretch(1);
    auto* label = new QLabel(this);
    label->setObjectName("sortLabel");
    label->setText(QString("<nobr><font color='white'><b>%1</b></font></nobr>").arg(tr("Sort By:")));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mLayout->addWidget(label);
    mLayout->addSpacing(5);
    mSortDropDown = new HVDropDownButton(this, "sortDropDown");
    mSortDropDown->setShowSelection(true);
    mSortDropDown->setText(tr("Table View"));
    mSortDropDown->setFixedWidth(100);
    mSortDropDown->insertItem(tr("Match ID"), kMatchIDSortKey, kMatchIDSortKey);
    mSortDropDown->insertItem(tr("Play Format"), kPlayFormatSortKey, kPlayFormatSortKey);
    mSortDropDown->insertItem(tr("# of Players"), kPlayersSortKey, kPlayersSortKey);
    mSortDropDown->insertItem(tr("Started"), kStartedSortKey, kStartedSortKey);
    // Selected before the signal is connected, so building the bar does not itself sort the list.
    mSortDropDown->itemSelected(kMatchIDSortKey);
    connect(mSortDropDown, qOverload<int>(&HVDropDownButton::valueChanged), this, &HVCreateGameBar::dropDownSort);
    mLayout->addWidget(mSortDropDown);
    mLayout->addSpacing(3);
}

void HVCreateGameBar::buildButtons(QPixmap& background)
{
    if (!mLayout)
        return;
    auto* create = new HVPushButton(this, "createGame");
    create->setPixmapName("button_lg");
    create->setText(tr("Create Game"));
    mLayout->addWidget(create);
    connect(create, &QAbstractButton::clicked, this, &HVCreateGameBar::createGame);
    auto* quick = new HVPushButton(this, "quickJoin");
    quick->setPixmapName("button_lg");
    quick->setText(tr("Quick Join"));
    // The flag is read only here, so setQuickJoinVisible() must be called before build().
    quick->setHidden(!mShowQuickJoin);
    mLayout->addWidget(quick);
    connect(quick, &HVPushButton::clickedWithButtonState, this, &HVCreateGameBar::quickJoin);
}

void HVCreateGameBar::createGame()
{
    HVScreen* screen = currentScreen();
    // A non-null screen implies a main window, so testing the screen first makes the busy test
    // valid.
    if (mDialogOpen || !screen || sMainWindow->isBusy())
        return;
    HVCreateGameDialog* dialog = sMainWindow->createCreateGameDialog(screen, "createGameDialog");
    dialog->setLobbyID(mLobbyID);
    dialog->buildFrame();
    dialog->buildContents();
    screen->placeWidget(dialog, 193, 50);
    dialog->show();
    // The flag blocks a second dialog until destroyed() arrives; the dialog deletes itself on
    // closing, so every way of closing it frees the button again.
    mDialogOpen = true;
    connect(dialog, &QObject::destroyed, this, &HVCreateGameBar::dialogClosed);
}

void HVCreateGameBar::quickJoin(int state)
{
    // The state is a set of button bits: left alone passes, while left and right together, or
    // right alone, are ignored.
    if (!(state & Qt::LeftButton) || (state & Qt::RightButton))
        return;
    if (auto* lobby = qobject_cast<HVLobbyScreen*>(currentScreen()))
        lobby->quickJoin();
}

void HVCreateGameBar::dropDownSort(int key)
{
    // The cast gives null on any screen that is not a lobby, and the choice then has no effect.
    if (auto* lobby = qobject_cast<HVLobbyScreen*>(currentScreen()))
        if (HVLobbyDataSource* source = lobby->dataSource())
            source->sort(key, true, true);
}

void HVCreateGameBar::dialogClosed()
{
    mDialogOpen = false;
}

#include "moc_hvcreategamebar.cpp"
