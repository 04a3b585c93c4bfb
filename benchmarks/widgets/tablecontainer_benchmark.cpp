// Filling a table container with 10,000 rows of five columns from a data
// source: into an empty table, and again over the rows already there.
#include "common/kernel/hvdatasource.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 5;

// A minimal source whose elements are the numbers 1 to 10000. Its sprite and canvas overrides do
// nothing, so only the table path has work to do.
class RowSource : public HVDataSource
{
public:
    RowSource() : HVDataSource(nullptr)
    {
        for (int element = 1; element <= kRows; ++element)
            mElements.push_back(element);
    }
    void dataChanged() override {}
    void getAllElementIDs(std::vector<int>& ids) override { ids = mElements; }
    void getLayoutElementIDs(std::vector<int>& ids) override { ids = mElements; }
    void getSpriteElementIDs(std::vector<int>& ids) override {}
    QString getElementText(int elementId, int key) override { return QString("Card %1 / %2").arg(elementId).arg(key); }
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override { return nullptr; }
    void updateCanvasElement(int elementId, int key) override {}
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override
    {
        // Only key 100, the first column, gets a spin editor; the other four columns are plain
        // text cells.
        getTableContainer()->table()->setCellItem(row, columnForKey(key), getElementText(elementId, key),
                                                  cellAlignment(key), key == 100 ? HVTable::kSpinEditor
                                                                                 : HVTable::kNoEditor);
    }
    int cellAlignment(int key) override { return 0x41; }

private:
    std::vector<int> mElements;
};

// Shared body of both benchmarks. With fresh set, the rows are removed before each rebuild;
// otherwise each rebuild writes over the rows left by the last one.
void fill(benchmark::State& state, bool fresh)
{
    // Declared before the container, so it is still alive when the container that points to it is
    // destroyed.
    RowSource source;
    HVTableContainer container(nullptr, "bench");
    container.table()->setNumCols(kColumns);
    // Columns 0 to 4 get the keys 100 to 104.
    for (int column = 0; column < kColumns; ++column)
        source.addColumn(&container, 100 + column, column, QString("Column %1").arg(column));
    container.setDataSource(&source);
    container.resize(600, 400);
    container.show();
    source.populateTable(&container);
    // This untimed fill puts the rows in place, so the refill case finds a full table from its
    // first iteration.
    source.rebuildTable();
    for (auto _ : state) {
        if (fresh) {
            // Emptying the table is kept out of the measured time.
            state.PauseTiming();
            container.table()->setRowCount(0);
            state.ResumeTiming();
        }
        source.rebuildTable();
        // Work the rebuild has posted to the event loop runs inside the measured time.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_TableContainerFillEmpty(benchmark::State& state)
{
    fill(state, true);
}

void BM_TableContainerRefill(benchmark::State& state)
{
    fill(state, false);
}

BENCHMARK(BM_TableContainerFillEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableContainerRefill)->Unit(benchmark::kMillisecond);

} // namespace
