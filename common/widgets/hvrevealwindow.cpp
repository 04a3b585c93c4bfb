/*
 * Holds a canvas of revealed cards in a narrow frameless window, together with the reveal's id,
 * title, text and reply flag. The screen and the data source can come before or after
 * buildFrame(): their setters store them and pass them on only once the canvas exists, and
 * buildFrame() hands over what was stored earlier. Cards reach the canvas through the data source,
 * so a source has to be set before addCardList().
 */
#include "common/widgets/hvrevealwindow.h"

#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvstyle.h"
#include "common/ui/hvbasegamescreen.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvgamecanvascontainer.h"

namespace {

// Right and top, in our alignment numbers.
constexpr int kRightTop = 0x12;
constexpr int kColumnLayout = 8;

} // namespace

HVRevealWindow::HVRevealWindow(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

HVRevealWindow::~HVRevealWindow()
{
    // The screen is a plain pointer, so a screen that goes first has to call clearGameScreen(), or
    // this would reach a deleted object.
    if (mGameScreen)
        mGameScreen->unregisterRevealWindow(this);
    releaseDataSource();
}

void HVRevealWindow::releaseDataSource()
{
    // The QPointer turns null when the source is deleted elsewhere, and deleting null does
    // nothing, so an owned source is not freed twice.
    if (mOwnsDataSource)
        delete mDataSource.data();
    mDataSource = nullptr;
    mOwnsDataSource = false;
}

void HVRevealWindow::buildFrame()
{
    setFixedWidth(200);
    setMinimumHeight(600);
    setMaximumHeight(750);
    setDialogTitle(tr("Reveal"));
    HVGenericDialog::buildFrame();
    mCanvas = new HVGameCanvasContainer(containerBG());
    mCanvas->setObjectName("revealCanvas");
    mCanvas->buildCanvas();
    if (mGameScreen)
        mCanvas->setGameScreen(mGameScreen);
    if (HVStyle* style = HVStyle::instance())
        style->setCanvasParchment(mCanvas);
    mCanvas->setScale(0.33f);
    mCanvas->setSpacing(QPoint(4, 4));
    mCanvas->setMargin(QPoint(2, 2));
    mCanvas->setLayoutStrategy(kColumnLayout);
    mCanvas->setLayoutAlignment(kRightTop);
    // A source set earlier is shown only now, so its rebuild() runs with the scale, spacing and
    // layout already in place.
    if (mDataSource)
        showDataSource();
    setMainWidget(mCanvas);
    if (sMainWindow)
        connect(mCanvas, &HVContainer::elementFocused, sMainWindow, &HVMainWindow::updateMOZ);
}

void HVRevealWindow::setGameScreen(HVBaseGameScreen* screen)
{
    mGameScreen = screen;
    if (mCanvas)
        mCanvas->setGameScreen(screen);
}

void HVRevealWindow::showDataSource()
{
    mCanvas->setDataSource(mDataSource);
    mCanvas->rebuild();
}

void HVRevealWindow::setRevealInfo(int revealId, const QString& title, bool closable, bool replyRequested,
                                   const QString& text)
{
    mRevealID = revealId;
    mRevealTitle = title;
    mClosable = closable;
    mReplyRequested = replyRequested;
    mText = text;
    setTitleText(title);
    if (closable)
        enableCloseButton();
    else
        disableCloseButton();
}

// The held source given again with owns false is not freed: the window just gives up its
// ownership.
void HVRevealWindow::setDataSource(HVCardDataSource* source, bool owns)
{
    // The owned source given again stays: freed first, the canvas and the
    // window would go on with a deleted source.
    if (source != mDataSource)
        releaseDataSource();
    mDataSource = source;
    mOwnsDataSource = owns;
    if (mCanvas)
        showDataSource();
    if (source)
        source->updateAllElements();
}

void HVRevealWindow::addCardList(const std::vector<int>& elementIds)
{
    // Without a source the ids are dropped, not queued, so a source set later does not bring them
    // back.
    if (!mDataSource) {
        qWarning("HVRevealWindow::addCardList(): DATASOURCE IS NULL.");
        return;
    }
    for (const int id : elementIds)
        mDataSource->addElement(id, 0, 0, false);
    mDataSource->updateAllElements();
}

#include "moc_hvrevealwindow.cpp"
