// Card presentation on generated cards: drawing 200 small and 50 big card
// images through the game's card pixmap factory (solid pieces for the
// template, art and tech icons, texts by the bundled fonts), and building the
// card information text of 1,000 cards.

#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxcardpixmapfactory.h"
#include "common/all/datadirectory.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/property/archetypedb.h"
#include "rules/game/vxcard.h"
#include "tools/content/matchrecords.h"
#include "testsupport/picturestorefile.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

// prepare registers the pictures and caches the card definitions once for the process, and Cards
// then builds a data source whose card representations refer to those definitions by archetype id.
// The drawing benchmarks take the pixmap factory from the helper in Cards and draw into new
// pixmaps; the text benchmark asks the same helper for its texts. prepare has to succeed before a
// Cards is made, as the ids would otherwise lead to no cached definition.
constexpr int kCards = 1000;

QApplication& application()
{
    // QApplication keeps a reference to argc and uses argv for its whole life, so these are static
    // and not locals of the call.
    static int argc = 1;
    static char name[] = "cardpresentation_benchmark";
    static char* argv[] = {name, nullptr};
    // Qt chooses its platform plugin while the application is constructed, so the variable has to
    // be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

ValueData integer(int value)
{
    ValueData data;
    data.setInteger(value);
    return data;
}

ValueData text(const std::string& value)
{
    ValueData data;
    data.setString(value);
    return data;
}

// The settings, fonts, pieces and 1,000 ships of three techs, once.
bool prepare()
{
    static TemporarySettings settings;
    static std::optional<TemporaryDataDirectory> pictures;
    static bool ready = false;
    // The optional also marks that the setup has run. A later benchmark gets the first result, a
    // failure included, and nothing is registered twice.
    if (pictures)
        return ready;
    application();
    setDataDirectory(VEXHALL_BUNDLED_STORES);
    HVTextEngine::instance()->initialize();
    pictures.emplace();
    QDir(QString::fromStdString(pictures->path())).mkpath("odbs");
    // The two templates have the sizes the benchmarks draw at: 240 by 385 for big cards and 120 by
    // 179 for small ones.
    std::map<std::string, SolidPicture> pieces{{"card_template_statbar_Human", {{240, 385}, Qt::darkGray}},
                                               {"small_card_template_statbar_Human", {{120, 179}, Qt::darkGray}},
                                               {"icon_Human_ship", {{30, 30}, Qt::blue}}};
    for (const char* tech : {"order", "mind", "life"}) {
        pieces[std::string("icon_") + tech] = {{35, 35}, Qt::green};
        pieces[std::string("small_icon_") + tech] = {{14, 14}, Qt::green};
    }
    // The chain stops at the first failure. Each store file is written before the image database
    // of its name is registered.
    ready = HVTextEngine::instance()->hasFontStore()
            && writePictureStoreFile(pictures->path() + "/odbs/cardpieces", pieces)
            && writePictureStoreFile(pictures->path() + "/odbs/cardart", {{"human", {{176, 176}, Qt::red}}})
            && HVPixmapFactory::instance()->registerImageODB("cardpieces", HVPixmapFactory::kGeneralImage)
            && HVPixmapFactory::instance()->registerImageODB("cardart", HVPixmapFactory::kCardImage);
    // The numbers vary from card to card: card 7 gets 1 + 7 % 3 = 2 under 20618 and 7 % 2 = 1
    // under 20612, while card 8 gets 3 and 0.
    for (int number = 1; number <= kCards; ++number) {
        std::unique_ptr<VXArchetype> archetype = makeGameArchetype(
            5, number,
            {{Card::kTitleKey, text("Ship " + std::to_string(number))},
             {Card::kCardTypeKey, integer(VXCard::kShipType)},
             {102, integer(20021)},
             {20618, integer(1 + number % 3)},
             {20612, integer(number % 2)},
             {20613, integer(2)},
             {20650, integer(7)},
             {20659, integer(3)},
             {630, text("Gains <link target=\"msg:10167\">Eternal</link> while it guards a system.")},
             {643, text("Built at the edge of the charted stars.")}});
        ArchetypeDB::instance().addToCache(archetype.get());
        // Giving up ownership keeps the archetype alive after this pass, since the cache was
        // handed its bare address.
        archetype.release();
    }
    return ready;
}

// A card data source holding the 1,000 ships, of the card size mode.
struct Cards {
    explicit Cards(int mode)
    {
        source = std::make_unique<HVCardDataSource>(nullptr);
        helper = new VXCardDataSourceHelper;
        // The mode is set before the first card representation is created and stays the same for
        // this object's life.
        helper->setCardSizeMode(mode);
        source->setHelper(helper);
        for (int number = 1; number <= kCards; ++number) {
            HVCardRep* rep = helper->createCardRep(number);
            // Card 12 refers to archetype 5000012, made up of the 5 and the 12 that prepare passed
            // to makeGameArchetype. A change to either place needs the same change in the other.
            rep->setArchetypeID(5000000 + number);
            // The number is also the card's id in the source, which is why the benchmarks can
            // simply count from 1.
            source->registerRep(number, rep->getArchetypeID(), rep);
        }
    }
    std::unique_ptr<HVCardDataSource> source;
    // The same object that the source was given, kept under its own type for getCardPixmapFactory
    // and toolTipText.
    VXCardDataSourceHelper* helper = nullptr;
};

// The count may be at most kCards, as Cards registers no card beyond that. The mode and the size
// have to suit each other, because the mode goes to the helper and the size straight to drawCard.
void drawCards(benchmark::State& state, int mode, int count, QSize size)
{
    if (!prepare()) {
        state.SkipWithError("no fonts or pictures");
        return;
    }
    Cards cards(mode);
    HVCardPixmapFactory* factory = cards.helper->getCardPixmapFactory();
    QList<HVLinkArea> links;
    for (auto _ : state) {
        for (int card = 1; card <= count; ++card) {
            // Each card starts from a null pixmap, so no drawing can reuse the target of the one
            // before.
            QPixmap target;
            factory->drawCard(0, cards.source.get(), card, nullptr, target, size, 0, 1.0, false, links);
            benchmark::DoNotOptimize(target);
        }
    }
    // The rate is in cards, not passes: ten iterations of 200 small cards count as 2,000 items.
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_DrawSmallCards(benchmark::State& state)
{
    drawCards(state, 1, 200, QSize(120, 179));
}
BENCHMARK(BM_DrawSmallCards)->Unit(benchmark::kMillisecond);

void BM_DrawBigCards(benchmark::State& state)
{
    drawCards(state, 2, 50, QSize(240, 385));
}
BENCHMARK(BM_DrawBigCards)->Unit(benchmark::kMillisecond);

void BM_CardInformationText(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no fonts or pictures");
        return;
    }
    Cards cards(1);
    for (auto _ : state) {
        // Texts are made for all the cards in turn, so the same card comes round again only after
        // 999 others.
        for (int card = 1; card <= kCards; ++card)
            benchmark::DoNotOptimize(cards.helper->toolTipText(card, 0));
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_CardInformationText)->Unit(benchmark::kMillisecond);

} // namespace
