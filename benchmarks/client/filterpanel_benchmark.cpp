// The game's filter panel filtering 5,000 generated archetypes: the five
// tech criteria (two sliders narrowed, one switched off) and the set and
// rarity drop-downs, one filter run and its criteria matched on every card.
#include "client/widgets/vxfilterpanel.h"
#include "client/widgets/vxtechslider.h"
#include "common/all/datadirectory.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvtextengine.h"
#include "common/networking/networkservice.h"
#include "common/property/archetype.h"
#include "common/property/formatspecificdata.h"
#include "common/sort/filtercriteria.h"
#include "common/widgets/hvdropdownbutton.h"
#include "testsupport/temporarysettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Archetypes with evenly spread property values are generated once, and a real filter panel is set
// to reject part of them. Each iteration calls performFilter, whose signal hands the criteria to a
// lambda that matches them against every archetype. The count of passing cards comes back through
// a captured variable.
constexpr int kArchetypes = 5000;

std::vector<std::unique_ptr<Archetype>> generatedArchetypes()
{
    NetworkService::sDefaultHost = "play.vexhall.example";
    NetworkService::sDefaultPort = 3984;
    std::vector<std::unique_ptr<Archetype>> archetypes;
    // All values derive from the number, so every run filters the same cards. Number 7 gets 7 % 4
    // + 1 = 4 as its set and 20008 + 7 % 5 = 20010 under 76.
    for (int number = 1; number <= kArchetypes; ++number) {
        auto archetype = std::make_unique<Archetype>();
        auto data = std::make_unique<FormatSpecificData>();
        ValueData value;
        value.setInteger(number % 4 + 1);
        data->setProperty(Archetype::kSetKey, value);
        value.setInteger(number);
        data->setProperty(Archetype::kCardNumberKey, value);
        value.setInteger(20008 + number % 5);
        data->setProperty(76, value);
        for (int tech = 0; tech < VXFilterPanel::kTechCount; ++tech) {
            // About six in ten cards get 0 for a tech and the rest a value from 0 to 6. For number
            // 17 and tech 1, 17 / 2 = 8 is not below 6, so the value is (17 + 1) % 7 = 4.
            value.setInteger((number / (tech + 1)) % 10 < 6 ? 0 : (number + tech) % 7);
            data->setProperty(VXFilterPanel::techKey(tech), value);
        }
        archetype->setFormatSpecificData(std::move(data));
        // The id is computed only when the archetype has all its format data.
        archetype->computeArchetypeID();
        archetypes.push_back(std::move(archetype));
    }
    return archetypes;
}

void BM_FilterPanelTechAndDropDowns(benchmark::State& state)
{
    const TemporarySettings settings;
    setDataDirectory(VEXHALL_BUNDLED_STORES);
    HVTextEngine::instance()->initialize();
    const std::vector<std::unique_ptr<Archetype>> archetypes = generatedArchetypes();
    VXFilterPanel panel(nullptr, "filterPanel");
    panel.build();
    const QList<VXTechSlider*>& sliders = panel.techSliders();
    // The sliders and drop-downs are fetched after build.
    sliders[VXFilterPanel::kOrder]->setMaximum(4);
    sliders[VXFilterPanel::kMind]->setMinimum(1);
    sliders[VXFilterPanel::kEntropy]->setEnabled(false);
    // The generated sets run from 1 to 4 and the values under 76 from 20008 to 20012, so each list
    // leaves some cards out.
    panel.findChild<HVDropDownButton*>("setFilter")->setCheckedValues({1, 2, 3});
    panel.findChild<HVDropDownButton*>("rarityFilter")->setCheckedValues({20008, 20009, 20010});
    int passing = 0;
    // A connection to a lambda without a context object is direct, so the matching runs inside
    // performFilter and is part of the measured time.
    QObject::connect(&panel, &HVFilterPanel::filterPerformed,
                     [&](FilterCriteriaList&, FilterCriteriaList& filter, SortCriteriaList&, FilterCriteriaList&) {
                         passing = 0;
                         // all_of stops at a card's first failing criterion, so rejected cards
                         // cost less than passing ones. With no criteria every card would pass.
                         for (const auto& archetype : archetypes)
                             passing += std::all_of(filter.begin(), filter.end(), [&](const FilterCriteria* each) {
                                 return each->matches(archetype.get());
                             });
                     });
    for (auto _ : state) {
        panel.performFilter();
        benchmark::DoNotOptimize(passing);
    }
    // The count of the last run; the lambda starts again from zero each time, so it does not add
    // up over iterations.
    state.counters["passing"] = passing;
    state.SetItemsProcessed(state.iterations() * kArchetypes);
}
BENCHMARK(BM_FilterPanelTechAndDropDowns)->Unit(benchmark::kMillisecond);

} // namespace
