// Rescaling a canvas of 500 card sprites with quantity numbers and
// highlights, between two scales, and drawing them once at the new scale.
#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcardsprite.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSprites = 500;

class BenchCardHelper : public HVDataSourceHelper
{
public:
    QSize getCardSize(HVCardRep* rep) override { return QSize(240, 335); }
    HVCardPixmapFactory* getCardPixmapFactory() override { return &mFactory; }

private:
    HVCardPixmapFactory mFactory;
};

void BM_CardSpritesRescale(benchmark::State& state)
{
    HVCanvasContainer container(nullptr);
    container.buildCanvas();
    container.setScale(1.0f);
    HVCMCardDataSource source(nullptr);
    source.setHelper(new BenchCardHelper);
    source.setShowQuantity(true);
    source.setMaskZeroQuantity(true);
    // Declared after the container and the source, so the sprites are destroyed before the two
    // objects they were given pointers to.
    std::vector<std::unique_ptr<HVCardSprite>> sprites;
    for (int index = 0; index < kSprites; ++index) {
        source.addElement(1000 + index, 0, 0, false);
        HVCardRep* rep = source.getRepForDataID(1000 + index);
        // Counts run 0, 1, 2, 3 and start again, so a quarter of the cards have the zero quantity
        // that the mask setting applies to.
        rep->setCount(index % 4);
        // Every seventh card is marked: 0, 7, 14 and so on up to 497, which makes 72 of the 500.
        rep->setMark(index % 7 == 0 ? 1 : 0);
        auto sprite = std::make_unique<HVCardSprite>(&container, &source, rep->getElementID());
        sprite->rescale();
        // A grid of 25 columns and 20 rows; the 250 by 340 pitch leaves gaps of 10 and 5 around a
        // 240 by 335 card.
        sprite->placeAt(0, (index % 25) * 250, (index / 25) * 340, 1);
        sprites.push_back(std::move(sprite));
    }
    bool small = true;
    for (auto _ : state) {
        // Setup left the scale at 1.0, so the first pass goes to 0.5 and each later one flips it;
        // no pass rescales to the scale already set.
        container.setScale(small ? 0.5f : 1.0f);
        for (const auto& sprite : sprites) {
            sprite->rescale();
            sprite->render();
        }
        small = !small;
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

BENCHMARK(BM_CardSpritesRescale)->Unit(benchmark::kMillisecond);

} // namespace
