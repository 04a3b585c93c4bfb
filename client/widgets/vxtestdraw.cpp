#include "client/widgets/vxtestdraw.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvstyle.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvpushbutton.h"

#include <QBoxLayout>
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
    HVTestDraw::createHandView(scale);
    auto* helper = new VXCardDataSourceHelper();
    helper->setCardSizeMode(kHandCardSizeMode);
    helper->setSerialSpriteIDs(true);
    handDataSource()->setHelper(helper);

    QPixmap black(16, 16);
    black.fill(Qt::black);
    // The table under the cards and the view around the table.
    handView()->getCanvas()->setBackgroundPixmap(black);
    handView()->getCanvasView()->setBackgroundBrush(QBrush(black));
}

QWidget* VXTestDraw::createButtonBar()
{
    HVContainerBG* panel = containerBG();
    QWidget* bar = HVStyle::instance() ? HVStyle::instance()->buildButtonBar(panel) : new QWidget(panel);
    auto* row = qobject_cast<QBoxLayout*>(bar->layout());
    if (!row)
        row = new QHBoxLayout(bar);
    const auto addButton = [&](const char* name, const char* pixmap, const QString& label, void (VXTestDraw::*slot)()) {
        auto* button = new HVPushButton(bar, name);
        button->setPixmapName(pixmap);
        button->setText(label);
        row->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
        connect(button, &QPushButton::clicked, this, slot);
    };
    addButton("shuffleButton", "button_huge", tr("Shuffle & Redraw"), &VXTestDraw::doShuffleInitialDraw);
    addButton("drawButton", "button_lg", tr("Draw"), &VXTestDraw::doDrawCard);
    return bar;
}

void VXTestDraw::doShuffleInitialDraw()
{
    shuffleDeck();
    drawCards(kOpeningHand);
}

void VXTestDraw::doDrawCard()
{
    drawCards(1);
}
