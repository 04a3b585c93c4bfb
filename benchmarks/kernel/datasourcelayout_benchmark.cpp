// The flow and pile layouts of a data source with 1,000 sprites on a canvas
// container, and the canvas's rebuild with 5,000 to 20,000 sprites (a deck
// of as many cards).

#include "common/kernel/hvdatasource.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A sprite with a fixed base size, so the layouts have a card's dimensions to work with and no
// picture has to be loaded.
class CardItem : public HVCanvasItem
{
public:
    using HVCanvasItem::HVCanvasItem;
    QSize baseSize() const override { return QSize(63, 88); }
};

// The least a data source must offer to be laid out: the ids 1 to count, given alike as the
// element, layout and sprite lists. The text, table and update hooks do nothing, which keeps their
// cost out of the timings.
class ManyCards : public HVDataSource
{
public:
    explicit ManyCards(int count = 1000) : HVDataSource(nullptr)
    {
        for (int id = 1; id <= count; ++id)
            mIds.push_back(id);
    }
    void dataChanged() override {}
    void getAllElementIDs(std::vector<int>& ids) override { ids = mIds; }
    void getLayoutElementIDs(std::vector<int>& ids) override { ids = mIds; }
    void getSpriteElementIDs(std::vector<int>& ids) override { ids = mIds; }
    QString getElementText(int, int) override { return QString(); }
    // Hands out a new sprite and keeps no pointer to it.
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int id) override
    {
        return new CardItem(container, this, id);
    }
    void updateCanvasElement(int, int) override {}
    void fillTableCell(int, int, int, bool) override {}
    int cellAlignment(int) override { return 0x1; }

    std::vector<int> mIds;
};

// Qt needs one application object before the first widget is made, so the benchmarks call this
// first. QApplication holds argc by reference and uses argv for as long as it lives, hence the
// statics. The object is created on the first call and never deleted.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "datasourcelayout_benchmark";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void setUpContainer(HVCanvasContainer& container, int strategy)
{
    container.buildCanvas();
    container.setScale(1.0f);
    container.setMargin({4, 4});
    container.setSpacing({2, 2});
    container.resize(800, 600);
    container.setLayoutStrategy(strategy);
}

// The sprites are made and the canvas rebuilt once before the loop, so only performLayout() is
// timed.
void runLayout(benchmark::State& state, int strategy)
{
    application();
    HVCanvasContainer container(nullptr);
    setUpContainer(container, strategy);
    ManyCards source;
    container.setDataSource(&source);
    source.populateCanvas(&container);
    source.rebuildCanvas();
    for (auto _ : state)
        source.performLayout();
    // The factor must match the default count of ManyCards, or the reported rate is wrong.
    state.SetItemsProcessed(state.iterations() * 1000);
    // The source was declared after the container and is destroyed first, so it is detached here
    // while both still exist.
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

// The rebuild keeps every sprite its ids still name, and lays them out.
void BM_RebuildCanvas(benchmark::State& state)
{
    application();
    HVCanvasContainer container(nullptr);
    setUpContainer(container, HVDataSource::kPileLayout);
    ManyCards source(static_cast<int>(state.range(0)));
    container.setDataSource(&source);
    source.populateCanvas(&container);
    for (auto _ : state)
        source.rebuildCanvas();
    // Gives Complexity() the size of this run; it then fits a growth curve to the times measured
    // for 5,000, 10,000 and 20,000 sprites.
    state.SetComplexityN(state.range(0));
    container.setDataSource(nullptr);
}
BENCHMARK(BM_RebuildCanvas)->Arg(5000)->Arg(10000)->Arg(20000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
