// The tip manager's application event filter handling one mouse move, with
// 1,000 tipped widgets registered.
#include "common/widgets/hvtipmanager.h"
#include "common/widgets/hvtooltip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kTippedWidgets = 1000;
constexpr int kColumns = 40;
constexpr int kCell = 20;

void BM_TipManagerMouseMove(benchmark::State& state)
{
    QWidget window;
    // 40 columns of 20 pixels by 25 rows of 20, so 800 by 500 holds all the widgets exactly.
    window.resize(kColumns * kCell, (kTippedWidgets / kColumns) * kCell);
    std::vector<QWidget*> tipped;
    for (int index = 0; index < kTippedWidgets; ++index) {
        auto* widget = new QWidget(&window);
        // Index 45, for example, is column 5 of row 1 and sits at (100, 20).
        widget->setGeometry((index % kColumns) * kCell, (index / kColumns) * kCell, kCell, kCell);
        HVToolTip::add(widget, QString("Tip %1").arg(index));
        // A second tip on the same widget, for its top left 5 by 5 pixels only.
        HVToolTip::add(widget, QRect(0, 0, 5, 5), "Corner");
        tipped.push_back(widget);
    }
    window.show();
    HVTipManager* manager = HVTipManager::instance();
    int index = 0;
    for (auto _ : state) {
        QWidget* widget = tipped[index];
        // Both coordinates stay within 0 to 19, inside the widget; some moves land in the corner
        // area and others outside it.
        const QPointF local(index % kCell, (index / 3) % kCell);
        QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        benchmark::DoNotOptimize(manager->eventFilter(widget, &move));
        // 7 and 1000 share no factor, so the steps reach all 1000 widgets before one repeats.
        index = (index + 7) % kTippedWidgets;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_TipManagerMouseMove);

} // namespace
