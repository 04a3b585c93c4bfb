/*
 * Lets the player try out a deck: it shuffles a copy of the deck's cards and deals from it into a
 * hand shown on a canvas. buildFrame sizes the dialog by the account's card-size setting and
 * creates the hand view and its data source, which the drawing methods use without a check, so it
 * has to run before them. The buttons either start again from the whole deck or draw on from the
 * pile that is left. Clicking a card takes it out of the hand, and focusing one announces its
 * archetype through updateMOZ.
 */
#include "common/widgets/hvtestdraw.h"

#include "common/all/clock.h"
#include "common/all/mtrandom.h"
#include "common/all/mtrandomsource.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvstyle.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvpushbutton.h"

#include <QBoxLayout>

namespace {

// The card scale and dialog size of each card-size setting.
struct CardSize {
    int setting;
    float scale;
    int width;
    int height;
};
constexpr CardSize kCardSizes[] = {{1, 0.22f, 350, 210}, {2, 0.33f, 550, 245}, {3, 0.5f, 650, 305}};
// The row for setting 2, used when the stored setting matches no row.
constexpr CardSize kFallbackSize = kCardSizes[1];

// The number of times shuffleDeck shuffles the pile, not a number of cards.
constexpr int kDrawPasses = 2;
constexpr int kOpeningHand = 8;
constexpr int kRedrawHand = 6;
constexpr int kReconcileDraw = 1;
constexpr int kFanLayout = 4;
constexpr int64_t kMillisecondsPerSecond = 1000;

} // namespace

HVTestDraw::HVTestDraw(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    // Closing the dialog deletes it, so it has to be created with new, and a pointer to it must
    // not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
}

// An unknown setting leaves the three values untouched, so the caller must fill them first.
// Setting 3 gives 0.5, 650 and 305; setting 7 keeps the fallback's 0.33, 550 and 245.
void HVTestDraw::cardSizeParameters(int setting, float& scale, int& width, int& height)
{
    for (const CardSize& size : kCardSizes) {
        if (size.setting == setting) {
            scale = size.scale;
            width = size.width;
            height = size.height;
        }
    }
}

void HVTestDraw::buildFrame()
{
    const int setting = HVSettings::instance()->readAccountNumEntry(kCardSizeKey, kDefaultCardSize);
    float scale = kFallbackSize.scale;
    int width = kFallbackSize.width;
    int height = kFallbackSize.height;
    cardSizeParameters(setting, scale, width, height);
    setFixedSize(width, height);

    HVGenericDialog::buildFrame();
    setDialogTitle(tr("Test Drawing"));
    enableCloseButton();
    enableHelpButton("deckbuilderoptions.");

    auto* layout = new QVBoxLayout(mainWidget());
    layout->setContentsMargins(0, 0, 0, 0);
    // Has to come before the layout and connections below, which use the view it creates.
    createHandView(scale);
    layout->addWidget(mHandView, 1);
    connect(mHandView, qOverload<int>(&HVContainer::elementSelected), this, &HVTestDraw::doCardClicked);
    connect(mHandView, &HVContainer::elementFocused, this, &HVTestDraw::updateMOZFromTestDraw);
    if (sMainWindow)
        connect(this, &HVTestDraw::updateMOZ, sMainWindow, &HVMainWindow::updateMOZ);

    setMainWidget(mainWidget());
    containerBG()->insertWidget(createButtonBar(), false);
}

void HVTestDraw::createHandView(float scale)
{
    mHandDataSource = new HVDBCardDataSource(this);
    // One sprite per card drawn, whatever the player owns.
    mHandDataSource->setShowQuantity(false);
    mHandDataSource->setApplyOwnershipFilter(false);
    mHandView = new HVCanvasContainer(mainWidget());
    mHandView->setObjectName("deliveryCanvas");
    mHandView->buildCanvas();
    if (HVStyle* style = HVStyle::instance())
        style->setCanvasParchment(mHandView);
    mHandView->setScale(scale);
    mHandView->setSpacing(QPoint(4, 4));
    mHandView->setMargin(QPoint(5, 8));
    mHandView->setLayoutStrategy(kFanLayout);
    mHandView->setDragEnabled(false);
    mHandView->setDropEnabled(false);
    mHandView->setDataSource(mHandDataSource);
}

// Gives a bar with a box layout, which addBarButton relies on when it casts the layout without a
// check. A new QHBoxLayout installs itself on the bar and belongs to it.
QWidget* HVTestDraw::emptyButtonBar()
{
    HVContainerBG* panel = containerBG();
    QWidget* bar = HVStyle::instance() ? HVStyle::instance()->buildButtonBar(panel) : new QWidget(panel);
    if (!qobject_cast<QBoxLayout*>(bar->layout()))
        new QHBoxLayout(bar);
    return bar;
}

HVPushButton* HVTestDraw::addBarButton(QWidget* bar, const char* name, const char* pixmap, const QString& label)
{
    auto* button = new HVPushButton(bar, name);
    button->setPixmapName(pixmap);
    button->setText(label);
    qobject_cast<QBoxLayout*>(bar->layout())->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
    return button;
}

// The first two buttons reshuffle the whole deck before dealing 8 or 6 cards. Reconcile adds one
// card from the present pile without a shuffle.
QWidget* HVTestDraw::createButtonBar()
{
    QWidget* bar = emptyButtonBar();
    connect(addBarButton(bar, "draw8Button", kButtonPixmap, tr("Shuffle, Draw 8")), &QPushButton::clicked, this,
            [this] { shuffleAndDraw(kOpeningHand); });
    connect(addBarButton(bar, "redraw6Button", kButtonPixmap, tr("Redraw 6")), &QPushButton::clicked, this,
            [this] { shuffleAndDraw(kRedrawHand); });
    connect(addBarButton(bar, "reconcileButton", kButtonPixmap, tr("Reconcile")), &QPushButton::clicked, this,
            [this] { drawCards(kReconcileDraw); });
    return bar;
}

void HVTestDraw::setDeckCards(const std::vector<int>& cards)
{
    mDeckCards = cards;
    doShuffleInitialDraw();
}

void HVTestDraw::shuffleDeck()
{
    mHandDataSource->rebuild(true);
    // The deck list itself is never shuffled or drawn from, so cards dealt or clicked away earlier
    // are back in the pile.
    mDrawPile = mDeckCards;
    // Seeded by the clock's whole seconds: shuffles started within one
    // second deal alike.
    MTRandomSource source;
    // At 5200 and 5900 milliseconds the seed is 5 both times, and as the pile starts in deck
    // order, the same deck comes out in the same order.
    source.seed(static_cast<uint32_t>(Clock::millisecondsSinceEpoch() / kMillisecondsPerSecond));
    MTRandom random(&source, nullptr);
    // The second pass carries on with the same random sequence, so it does not repeat the swaps of
    // the first.
    for (int pass = 0; pass < kDrawPasses; ++pass)
        random.shuffle(mDrawPile.begin(), mDrawPile.end());
    HVSoundService::instance()->playSound(HVSoundService::kShuffle, false);
}

void HVTestDraw::drawCards(int count)
{
    int drawn = 0;
    // Cards come off the end of the pile, and an empty pile ends the loop early. With 4 cards left
    // and a count of 6, four are dealt and shown before the message appears.
    while (drawn < count && !mDrawPile.empty()) {
        mHandDataSource->addElement(mDrawPile.back(), 0, 3, false);
        mDrawPile.pop_back();
        ++drawn;
    }
    mHandDataSource->updateAllElements();
    mHandView->rebuild();
    // Taking exactly the last cards is no shortage: 6 drawn from a pile of 6 returns here, and the
    // message waits for the next draw.
    if (drawn >= count)
        return;
    const QString message = tr("No cards remain in your draw deck.");
    if (sMainWindow)
        sMainWindow->showFatalError(message);
    else
        qWarning("%s", qPrintable(message));
}

void HVTestDraw::shuffleAndDraw(int count)
{
    shuffleDeck();
    drawCards(count);
}

// The card leaves the hand but does not go back to the draw pile; it can be drawn again after the
// next shuffle.
void HVTestDraw::doCardClicked(int elementId)
{
    mHandDataSource->removeElement(elementId, true);
}

void HVTestDraw::updateMOZFromTestDraw(int elementId)
{
    HVCardRep* rep = mHandDataSource ? mHandDataSource->getRepForElement(elementId) : nullptr;
    // An element without a card rep is announced as -1, so listeners must accept that value.
    emit updateMOZ(rep ? rep->getArchetypeID() : -1);
}

#include "moc_hvtestdraw.cpp"
