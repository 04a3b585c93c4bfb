/*
 * Shows a test hand at the game's card sizes, with buttons that feed the drawing code of
 * HVTestDraw. The table below supplies the scale and window size, while createHandView adds the
 * card helper and the black ground to the hand the base class made. The bar's two buttons lead to
 * the slots at the end, which only combine the inherited shuffleDeck and drawCards.
 */
#include "client/widgets/vxtestdraw.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvpushbutton.h"

#include <QPixmap>

namespace {

struct TestDrawSize {
    int setting;
    float scale;
    int width;
    int height;
};
constexpr TestDrawSize kTestDrawSizes[] = {{1, 0.5f, 390, 220}, {2, 0.75f, 600, 255}, {3, 1.0f, 730, 305}};

constexpr int kHandCardSizeMode = 1;

} // namespace

VXTestDraw::VXTestDraw(QWidget* parent, const char* name) : HVTestDraw(parent, name) {}

// Setting 2, for example, gives scale 0.75 and 600 by 255. A setting that has no row leaves the
// three outputs as the caller passed them.
void VXTestDraw::cardSizeParameters(int setting, float& scale, int& width, int& height)
{
    for (const TestDrawSize& size : kTestDrawSizes) {
        if (size.setting == setting) {
            scale = size.scale;
            width = size.width;
            height = size.height;
        }
    }
}

void VXTestDraw::createHandView(float scale)
{
    // The base call has to come first, since the lines after it use the hand's data source and
    // view.
    HVTestDraw::createHandView(scale);
    handDataSource()->setHelper(VXCardDataSourceHelper::makeSerial(kHandCardSizeMode, false));

    QPixmap black(16, 16);
    black.fill(Qt::black);
    // The table under the cards and the view around the table.
    handView()->getCanvas()->setBackgroundPixmap(black);
    handView()->getCanvasView()->setBackgroundBrush(QBrush(black));
}

QWidget* VXTestDraw::createButtonBar()
{
    QWidget* bar = emptyButtonBar();
    connect(addBarButton(bar, "shuffleButton", "button_huge", tr("Shuffle & Redraw")), &QPushButton::clicked, this,
            &VXTestDraw::doShuffleInitialDraw);
    connect(addBarButton(bar, "drawButton", "button_lg", tr("Draw")), &QPushButton::clicked, this,
            &VXTestDraw::doDrawCard);
    return bar;
}

void VXTestDraw::doShuffleInitialDraw()
{
    // Shuffling before drawing makes the opening hand come from the new order.
    shuffleDeck();
    drawCards(kOpeningHand);
}

void VXTestDraw::doDrawCard()
{
    drawCards(1);
}

#include "moc_vxtestdraw.cpp"
