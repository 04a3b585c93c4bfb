// The flow and pile layouts of a data source with 1,000 sprites on a canvas
// container.

#include "common/kernel/hvdatasource.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class CardItem : public HVCanvasItem
{
public:
    using HVCanvasItem::HVCanvasItem;
    QSize baseSize() const override { return QSize(63, 88); }
};

class ThousandCards : public HVDataSource
{
public:
    ThousandCards() : HVDataSource(nullptr)
    {
        for (int id = 1; id <= 1000; ++id)
            mIds.push_back(id);
    }
    void dataChanged() override {}
    void getAllElementIDs(std::vector<int>& ids) override { ids = mIds; }
    void getLayoutElementIDs(std::vector<int>& ids) override { ids = mIds; }
    void getSpriteElementIDs(std::vector<int>& ids) override { ids = mIds; }
    QString getElementText(int, int) override { return QString(); }
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int id) override
    {
        return new CardItem(container, this, id);
    }
    void updateCanvasElement(int, int) override {}
    void fillTableCell(int, int, int, bool) override {}
    int cellAlignment(int) override { return 0x1; }

    std::vector<int> mIds;
};

QApplication& application()
{
    static int argc = 1;
    static char name[] = "datasourcelayout_benchmark";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void runLayout(benchmark::State& state, int strategy)
{
    application();
    HVCanvasContainer container(nullptr);
    container.buildCanvas();
    container.setScale(1.0f);
    container.setMargin({4, 4});
    container.setSpacing({2, 2});
    container.resize(800, 600);
    container.setLayoutStrategy(strategy);
    ThousandCards source;
    container.setDataSource(&source);
    source.populateCanvas(&container);
    source.rebuildCanvas();
    for (auto _ : state)
        source.performLayout();
    state.SetItemsProcessed(state.iterations() * 1000);
    container.setDataSource(nullptr);
}

void BM_FlowLayout(benchmark::State& state)
{
    runLayout(state, HVDataSource::kFlowLayout);
}
BENCHMARK(BM_FlowLayout);

void BM_PileLayout(benchmark::State& state)
{
    runLayout(state, HVDataSource::kPileLayout);
}
BENCHMARK(BM_PileLayout);

} // namespace
