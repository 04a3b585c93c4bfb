/*
 * Checks how the game's card pixmap factory turns a card into a picture: which layout it picks,
 * which picture and text a key gives, how a text is styled and which pixels come out. The fixture
 * writes picture stores made of solid colours and registers them before it makes the board, the
 * data source and the helper, so a single pixel tells what was drawn where. Tests add entries
 * through card, then ask the factory about one key or draw the whole card through render. The
 * helper's card size mode steers most answers, so a test that needs another mode than the initial
 * one sets it before asking.
 */
#include "boardfixture.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxcardpixmapfactory.h"
#include "common/all/datadirectory.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "testsupport/inkrect.h"
#include "testsupport/messagecapture.h"
#include "testsupport/picturestore.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/values.h"

#include <QDir>
#include <QPixmapCache>

#include <algorithm>
#include <optional>

namespace {

// The colours differ clearly from each other and from the black card frame, so one sampled pixel
// names the picture it came from.
const QColor kArtColour(200, 20, 20);
const QColor kMindColour(20, 200, 20);
const QColor kBackColour(20, 20, 200);
const QColor kProductColour(200, 200, 20);

// Solid pieces for every picture the tests look for: general pictures and
// card art in two stores.
class CardPixmapFactoryTest : public BoardTest
{
protected:
    void SetUp() override
    {
        // The text engine is initialised while the data directory still points at the bundled
        // stores; the temporary directory made after it holds nothing but the pictures written
        // below.
        setDataDirectory(VEXHALL_BUNDLED_STORES);
        HVTextEngine::instance()->initialize();
        mPictures.emplace();
        QDir(QString::fromStdString(mPictures->path())).mkpath("odbs");
        // The back has the full size of a big card. The mind icon exists in both its small and its
        // big form, because the card size decides which of the two names is looked up.
        writePictureStore(mPictures->path() + "/odbs/cardgeneral",
                          {{"card_template_cardback", {{240, 385}, kBackColour}},
                           {"card_template_Human", {{8, 8}, Qt::black}},
                           {"small_icon_mind", {{12, 12}, kMindColour}},
                           {"icon_mind", {{20, 20}, kMindColour}},
                           {"cursor_valid", {{16, 16}, kMindColour}},
                           {"cursor_target", {{20, 12}, kArtColour}}});
        writePictureStore(mPictures->path() + "/odbs/cardart",
                          {{"human", {{176, 176}, kArtColour}}, {"booster_pack", {{240, 385}, kProductColour}}});
        // A store can be registered only once its file is written. The kind given here is the one
        // the factory must name along with a picture, so that the lookup goes to the right store.
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("cardgeneral", HVPixmapFactory::kGeneralImage));
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("cardart", HVPixmapFactory::kCardImage));
        BoardTest::SetUp();
        mCards = std::make_unique<HVCardDataSource>(nullptr);
        mHelper = new VXCardDataSourceHelper;
        mCards->setHelper(mHelper);
    }

    void TearDown() override
    {
        // Entries go first, then the board, then the picture files. The shared text engine, pixmap
        // factory and pixmap cache are emptied last, or a later test could be served pictures from
        // these stores.
        mCards.reset();
        BoardTest::TearDown();
        mPictures.reset();
        HVTextEngine::deleteInstance();
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
    }

    // The number is the definition's number and the element id at once, and it is returned so a
    // test can use it as a handle. Each entry in a test therefore needs its own number.
    int card(Properties properties, int number)
    {
        const int archetypeID = define(number, properties, 7);
        HVCardRep* rep = mHelper->createCardRep(number);
        rep->setArchetypeID(archetypeID);
        mCards->registerRep(number, archetypeID, rep);
        return number;
    }

    // Source, element and scale are all that the questions to the factory need here; the other
    // members are null, zero or false, as nothing is painted.
    HVCardDrawContext context(int element, double scale = 1.0)
    {
        return HVCardDrawContext{0, mCards.get(), element, nullptr, nullptr, 0, 0, 0, scale, false};
    }

    // Tells "no picture" apart from a name: an empty optional means the factory refused the key.
    // In that case kindOut keeps its earlier value, so read it after a success only.
    std::optional<QString> picture(int element, int key, int* kindOut = nullptr)
    {
        QString name;
        int kind = -1;
        if (!factory()->getImageName(context(element), key, name, kind))
            return std::nullopt;
        if (kindOut)
            *kindOut = kind;
        return name;
    }

    // Draws the whole card into an empty pixmap, so its final size comes from drawCard and not
    // from this function. The link areas are collected because the call asks for them, and then
    // dropped.
    QImage render(int element, const QSize& size, double scale)
    {
        QPixmap target;
        QList<HVLinkArea> links;
        factory()->drawCard(0, mCards.get(), element, nullptr, target, size, 0, scale, false, links);
        return target.toImage();
    }

    // The cast is unchecked and relies on the helper handing out the game's own factory.
    VXCardPixmapFactory* factory() { return static_cast<VXCardPixmapFactory*>(mHelper->getCardPixmapFactory()); }

    std::optional<TemporaryDataDirectory> mPictures;
    std::unique_ptr<HVCardDataSource> mCards;
    VXCardDataSourceHelper* mHelper = nullptr;
};

bool hasKey(const HVCardPixmapFactory::Layout& layout, int key)
{
    return std::any_of(layout.begin(), layout.end(), [key](const HVCardLayoutElement& e) { return e.elementId == key; });
}

} // namespace

TEST_F(CardPixmapFactoryTest, LayoutsOfBacksProductsUnitsAndOthers)
{
    const int ship = card({{28, integerValue(20015)}}, 401);
    const int zap = card({{28, integerValue(20016)}}, 402);
    const int pack = card({{Archetype::kCategoryKey, integerValue(3)}}, 403);
    QString name;
    // This back is passed to getLayout directly, so it needs no registration and can live on the
    // stack. Its archetype id is what marks it as a back.
    VXCardRep back(9);
    back.setArchetypeID(VXCardPixmapFactory::kCardBackDataID);
    HVCardPixmapFactory::Layout layout = factory()->getLayout(0, mCards.get(), &back, name);
    ASSERT_EQ(layout.size(), 2u);
    EXPECT_EQ(layout[0].type, HVCardLayoutElement::kIcon);
    EXPECT_EQ(layout[0].elementId, 1);

    layout = factory()->getLayout(0, mCards.get(), mCards->getRepForElement(pack), name);
    ASSERT_EQ(layout.size(), 2u);
    // A product is a single picture over the whole card, so it gets a record of that type under
    // key 299 instead of the many records of a playable card.
    EXPECT_EQ(layout[0].type, HVCardLayoutElement::kWholeCard);
    EXPECT_EQ(layout[0].elementId, 299);

    struct Case {
        int mode;
        int element;
        size_t records;
        // The expected box of the abilities text, key 24022.
        QRect flowing;
    };
    // The ship has records the other card lacks, among them the attack of key 24051, so its
    // abilities box starts lower and is shorter. On the small card both boxes still end at the
    // same row: 130 + 41 and 110 + 61 are both 171.
    const Case cases[] = {{2, ship, 36, {13, 256, 175, 111}},
                          {2, zap, 21, {13, 234, 175, 134}},
                          {1, ship, 32, {5, 130, 93, 41}},
                          {1, zap, 20, {5, 110, 93, 61}}};
    for (const Case& entry : cases) {
        mHelper->setCardSizeMode(entry.mode);
        layout = factory()->getLayout(0, mCards.get(), mCards->getRepForElement(entry.element), name);
        EXPECT_EQ(layout.size(), entry.records) << entry.mode << " " << entry.element;
        // Each layout closes with an end record, which the expected counts include.
        EXPECT_EQ(layout.back().type, HVCardLayoutElement::kEnd);
        EXPECT_EQ(hasKey(layout, 24051), entry.element == ship);
        const auto abilities = std::find_if(layout.begin(), layout.end(),
                                            [](const HVCardLayoutElement& e) { return e.elementId == 24022; });
        // Checked before the iterator is used, since a layout without this key would give the end
        // position.
        ASSERT_NE(abilities, layout.end());
        EXPECT_EQ(QRect(abilities->x, abilities->y, abilities->width, abilities->height), entry.flowing);
    }
}

TEST_F(CardPixmapFactoryTest, PictureNamesFollowTechsPersonaSlotsRaceAndSize)
{
    // The two values above zero among the techs and among the influence kinds are set so that
    // slots can be counted: a zero takes no slot, and what follows moves up.
    const int persona = card({{28, integerValue(20014)},
                              {102, integerValue(20021)},
                              {20612, integerValue(2)},
                              {20615, integerValue(1)},
                              {20642, integerValue(0)},
                              {20750, integerValue(2)},
                              {20749, integerValue(1)},
                              {20640, integerValue(3)},
                              {300, stringValue("Lancer")}},
                             410);
    // Its value under key 102 belongs to no known race, so the frame must fall back to the generic
    // picture and the icons that depend on techs or influence have nothing to show.
    const int stranger = card({{28, integerValue(20016)}, {102, integerValue(29999)}}, 411);
    const int pack = card({{Archetype::kCategoryKey, integerValue(2)}, {299, stringValue("booster_pack")}}, 412);
    // The stored duration (731) counts over the printed one (627) whenever
    // the card has one.
    const int lasting = card({{102, integerValue(20021)}, {731, integerValue(2)}, {627, integerValue(0)}}, 413);
    const int ended = card({{102, integerValue(20021)}, {731, integerValue(0)}, {627, integerValue(3)}}, 414);
    const int printed = card({{102, integerValue(20021)}, {627, integerValue(3)}}, 415);
    mHelper->setCardSizeMode(1);
    struct Case {
        int element;
        int key;
        std::optional<QString> name;
    };
    // Techs 20612 and 20615 fill the slots 24023 and 24025 and leave 24027 without a picture. In
    // the influence slots the 0 in 20642 is skipped, so territorial takes 24060, political 24061
    // and 24062 stays empty. In this mode most names start with "small_".
    const Case cases[] = {
        {persona, 24023, "small_icon_mind"},
        {persona, 24025, "small_icon_entropy"},
        {persona, 24027, std::nullopt},
        {persona, 24057, "techbase_Human"},
        {persona, 24060, "small_statbar_icon_territorial"},
        {persona, 24061, "small_statbar_icon_political"},
        {persona, 24062, std::nullopt},
        {persona, 24051, std::nullopt},
        {persona, 299, "small_card_template_statbar_Human"},
        {persona, 28, "icon_Human_persona"},
        {persona, 20640, "icon_influence_Human"},
        {persona, 3, std::nullopt},
        {persona, 627, std::nullopt},
        {stranger, 299, "small_card_template_zz_generic"},
        {stranger, 24023, std::nullopt},
        {stranger, 20640, std::nullopt},
        {pack, 299, "small_booster_pack"},
        {lasting, 627, "small_icon_duration_Human"},
        {ended, 627, std::nullopt},
        {printed, 627, "small_icon_duration_Human"},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(picture(entry.element, entry.key), entry.name) << entry.element << " key " << entry.key;
    // The art is the archetype's picture name, in lower case.
    ValueData art;
    // The expected name is read back through the entry, so the check covers the change to lower
    // case and not a name written out here.
    ASSERT_TRUE(mCards->getRepForElement(persona)->getProperty(300, art));
    int kind = -1;
    EXPECT_EQ(picture(persona, 300, &kind), QString::fromStdString(art.getValueAsString()).toLower());
    EXPECT_EQ(kind, HVPixmapFactory::kCardImage);

    // The same entries answer differently as soon as the mode changes, so the factory reads the
    // mode at each question. The "small_" prefix goes, the influence icon no longer depends on the
    // race, and the tech base picture is left out.
    mHelper->setCardSizeMode(2);
    EXPECT_EQ(picture(persona, 24023), "icon_mind");
    EXPECT_EQ(picture(persona, 24057), std::nullopt);
    EXPECT_EQ(picture(persona, 20640), "icon_influence");
    EXPECT_EQ(picture(pack, 299, &kind), "booster_pack");
    EXPECT_EQ(kind, HVPixmapFactory::kCardImage);
}

TEST_F(CardPixmapFactoryTest, TextsLeaveOutGameTextWhenSmallAndNumberTheSlots)
{
    // No size mode is set at first, so the texts below are those of the small card; the mask check
    // at the end relies on this too.
    const int ship = card({{28, integerValue(20015)},
                           {630, stringValue("Strikes first.")},
                           {20612, integerValue(2)},
                           {20640, integerValue(3)},
                           {Archetype::kRarityKey, integerValue(20009)}},
                          420);
    // An empty optional means that the factory left the text out, which differs from an empty
    // text.
    const auto text = [this, ship](int key, double scale) -> std::optional<QString> {
        HVCardTextElement element;
        element.elementId = key;
        if (!factory()->getElementText(context(ship, scale), element))
            return std::nullopt;
        return element.text;
    };
    // Half scale drops the game text but keeps the slot numbers, so the limit concerns this key
    // and not every text.
    EXPECT_EQ(text(630, 0.5), std::nullopt);
    EXPECT_EQ(text(630, 1.0), "Strikes first.");
    // Key 24024 is the number of the first tech slot, here the 2 of 20612. Key 24026 belongs to
    // the second slot, which this card does not fill.
    EXPECT_EQ(text(24024, 0.5), "2");
    EXPECT_EQ(text(24026, 0.5), std::nullopt);
    EXPECT_EQ(text(20640, 1.0), "3");
    // Set, rarity letter and number run together here, without the dashes of the tip's collector
    // line.
    EXPECT_EQ(text(4093, 1.0), "7U420");

    // Linked lore reads "Lore" beside its picture; the duration is the
    // stored one when the card has it, and none below 1.
    const auto textOf = [this](Properties properties, int number, int key) -> std::optional<QString> {
        HVCardTextElement element;
        element.elementId = key;
        if (!factory()->getElementText(context(card(std::move(properties), number)), element))
            return std::nullopt;
        return element.text;
    };
    EXPECT_EQ(textOf({{643, stringValue("Old words")}, {20809, integerValue(1)}}, 421, 643), "Lore");
    EXPECT_EQ(textOf({{643, stringValue("Old words")}}, 422, 643), "Old words");
    EXPECT_EQ(textOf({{731, integerValue(2)}, {627, integerValue(5)}}, 423, 627), "2");
    // A stored duration of 0 wins over the printed 5: the text is left out instead of falling back
    // to the printed value.
    EXPECT_EQ(textOf({{731, integerValue(0)}, {627, integerValue(5)}}, 424, 627), std::nullopt);
    EXPECT_EQ(textOf({{627, integerValue(5)}}, 425, 627), "5");

    QString mask;
    ASSERT_TRUE(factory()->getCardMaskName(context(ship), mask));
    EXPECT_EQ(mask, "cardmask_small");
    // The mask follows the size mode alone; the same card and the same scale now give the big
    // mask.
    mHelper->setCardSizeMode(2);
    ASSERT_TRUE(factory()->getCardMaskName(context(ship), mask));
    EXPECT_EQ(mask, "cardmask_big");
}

// The back is the picture "card_template_cardback" of the plain images;
// without it the back is left out with a warning, and no other key names a
// back.
TEST_F(CardPixmapFactoryTest, TheCardBackIsLeftOutWithAWarningWhenItsPictureIsMissing)
{
    // The entry needs no properties, because key 1 names the back for whatever card is asked
    // about.
    const int element = card({}, 450);
    QString name;
    int kind = -1;
    EXPECT_TRUE(factory()->getIconName(context(element), 1, name, kind));
    EXPECT_EQ(name, "card_template_cardback");
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(factory()->getIconName(context(element), 2, name, kind));

    // Deleting the factory drops the registered stores, and the cache must be cleared as well, or
    // the back could still be served from a pixmap loaded before.
    HVPixmapFactory::deleteInstance();
    QPixmapCache::clear();
    // Capturing starts just before the failing question, so the warning can be tied to it.
    MessageCapture messages;
    EXPECT_FALSE(factory()->getIconName(context(element), 1, name, kind));
    EXPECT_TRUE(messages.contains("could not load card back image"));
}

// A card dragged where it may land shows the "cursor_valid" picture, where
// it may not the "cursor_target" one, each held at its centre.
TEST_F(CardPixmapFactoryTest, DragCursorsAreTheValidAndTargetPicturesHeldAtTheirCentre)
{
    // The two pictures have different sizes and colours. The hot spots are half of each side, (8,
    // 8) for 16 by 16 and (10, 6) for 20 by 12, and the same points are sampled for the colour.
    const QCursor accept = mHelper->dragAcceptCursor(1);
    const QCursor refuse = mHelper->dragRefuseCursor(1);
    ASSERT_EQ(accept.pixmap().size(), QSize(16, 16));
    EXPECT_EQ(accept.pixmap().toImage().pixelColor(8, 8), kMindColour);
    EXPECT_EQ(accept.hotSpot(), QPoint(8, 8));
    ASSERT_EQ(refuse.pixmap().size(), QSize(20, 12));
    EXPECT_EQ(refuse.pixmap().toImage().pixelColor(10, 6), kArtColour);
    EXPECT_EQ(refuse.hotSpot(), QPoint(10, 6));
}

TEST_F(CardPixmapFactoryTest, RenderedCardsShowArtIconsBacksAndProducts)
{
    const int ship = card({{28, integerValue(20015)},
                           {102, integerValue(20021)},
                           {20612, integerValue(2)},
                           {Card::kTitleKey, stringValue("Lancer")}},
                          430);
    const int pack = card({{Archetype::kCategoryKey, integerValue(2)}, {299, stringValue("booster_pack")}}, 431);
    // The big mode must match the 240 by 385 size passed to render, since the layout's positions
    // are meant for that size.
    mHelper->setCardSizeMode(2);
    const QImage big = render(ship, QSize(240, 385), 1.0);
    ASSERT_EQ(big.size(), QSize(240, 385));
    // One point lies in the art, one in the first tech slot, and the last near the lower right
    // corner, where this card leaves the picture fully transparent.
    EXPECT_EQ(big.pixelColor(130, 130), kArtColour);
    EXPECT_EQ(big.pixelColor(10, 50), kMindColour);
    EXPECT_EQ(big.pixelColor(230, 380).alpha(), 0);

    const QImage product = render(pack, QSize(240, 385), 1.0);
    EXPECT_EQ(product.pixelColor(120, 190), kProductColour);
    // The product fills the very point that was transparent on the ship, which shows that its
    // picture covers the whole card.
    EXPECT_EQ(product.pixelColor(230, 380), kProductColour);

    // Drawing finds the card by element id, so this back has to be registered with the source,
    // unlike the one handed straight to getLayout in the layout test.
    VXCardRep* back = new VXCardRep(77);
    back->setArchetypeID(VXCardPixmapFactory::kCardBackDataID);
    mCards->registerRep(77, VXCardPixmapFactory::kCardBackDataID, back);
    EXPECT_EQ(render(77, QSize(240, 385), 1.0).pixelColor(120, 190), kBackColour);
}

// A name longer than its line on the small card is written smaller, whole:
// two names that differ only past the line's end show apart, and the title
// keeps to its line.
TEST_F(CardPixmapFactoryTest, ALongTitleIsWrittenSmallerToFitItsLine)
{
    const auto title = [this](int number, const char* name) {
        // The size mode is left as it starts, and 120 by 179 is the small card's size.
        const int element = card({{28, integerValue(20016)}, {Card::kTitleKey, stringValue(name)}}, number);
        const QImage image = render(element, QSize(120, 179), 1.0);
        // The title's line, below the frame's top rim, above the art.
        return image.copy(QRect(0, 3, 120, 16));
    };
    // The names differ in the final letter only. If the line were cut at its end, both pictures
    // would be equal.
    const QImage shorter = title(440, "Crystal Hull Plating I");
    const QImage longer = title(441, "Crystal Hull Plating IV");
    // Two null images would compare as equal and blur the cause of a failure, so a missing picture
    // is ruled out first.
    ASSERT_FALSE(shorter.isNull());
    EXPECT_NE(shorter, longer) << "the names' ends are cut off";
    const QRect ink = inkAgainstCorner(longer);
    EXPECT_FALSE(ink.isEmpty());
    // The columns run from 0 to 119, so a last inked column of 117 leaves two free at the right
    // edge.
    EXPECT_LE(ink.right(), 117) << "the title runs past the card";
}

// The title of a big card starts on the card at every scale it is drawn at:
// the whole card, and two thirds in the black hole's window, where its
// first letters once fell left of the card's edge.
TEST_F(CardPixmapFactoryTest, ABigCardsTitleStartsOnTheCard)
{
    mHelper->setCardSizeMode(2);
    const int element = card({{28, integerValue(20016)}, {Card::kTitleKey, stringValue("Wide Lancer")}}, 442);
    for (const double scale : {1.0, 0.67, 0.5}) {
        SCOPED_TRACE(scale);
        // The sides are cut down to whole pixels: at 0.67 the card is 160 by 257, from 160.8 and
        // 257.95. The picture must have exactly this size before the title's place is judged.
        const QSize size(static_cast<int>(240 * scale), static_cast<int>(385 * scale));
        const QImage image = render(element, size, scale);
        ASSERT_EQ(image.size(), size);
        // The title's line, above the art.
        const QRect ink = inkAgainstCorner(image.copy(QRect(0, 0, size.width(), static_cast<int>(20 * scale))));
        ASSERT_FALSE(ink.isEmpty()) << "no title";
        // Column 0 must be blank. A title that began left of the card would be cut there and leave
        // ink in the first column.
        EXPECT_GE(ink.left(), 1) << "the title starts at the card's edge or left of it";
        EXPECT_LT(ink.right(), size.width() - 1) << "the title runs past the card";
    }
}

// The style of each text of a card by its key, the card's properties, its
// size (2 the big card) and its scale: face, point size (after the scale),
// box, flags and colour. Every text starts in the box (10, 100) to
// (159, 139) below a previous text that ended at row 69; boxes are in
// scaled pixels.
TEST_F(CardPixmapFactoryTest, TextStylesFollowTheKeyAndTheCardSize)
{
    // Cases that expect this same box show that the style leaves the position alone.
    const QRect start(10, 100, 150, 40);
    // A shifted title keeps its right edge: the big one moves 20 pixels left and grows from 150 to
    // 170, and at 0.67 both change by 13. Order's number sits 3 pixels lower and Entropy's 3
    // higher on the big card, but not on the small one. Three digits of attack move 2 pixels left
    // on the small card alone.
    const struct
    {
        const char* name;
        int key;
        Properties properties;
        int sizeMode;
        double scale;
        QString text;
        int fontId;
        // Cut down to a whole number after scaling: 12 at 0.67 is 8.04 and becomes 8.
        int pointSize;
        // Moving a text changes its start, not its end. For game text, row 70 is the first one
        // free, and 5 pixels more give 75; the height becomes 65 so that the box still ends at row
        // 139. At half size the gap is 2 pixels, giving 72 and 68. Linked lore ignores both boxes
        // and takes a fixed place given by two corners, both included.
        QRect box;
        int flags;
        QColor colour;
    } cases[] = {
        {"game text, 5 pixels below the text before", 630, {}, 2, 1.0, "Go.", 1, 9, {10, 75, 150, 65}, 0, Qt::black},
        {"small game text at half size", 630, {{20808, integerValue(1)}}, 2, 0.5, "Go.", 1, 4, {10, 72, 150, 68}, 0,
         Qt::black},
        {"lore", 643, {}, 2, 1.0, "Old.", 4, 9, {10, 75, 150, 65}, 0, Qt::black},
        {"centred lore", 643, {{20811, integerValue(1)}}, 2, 1.0, "Old.", 2, 10, {10, 75, 150, 65}, 20, Qt::black},
        {"linked lore at half size", 643, {{20809, integerValue(1)}}, 2, 0.5, "Old.", 2, 5,
         QRect(QPoint(80, 182), QPoint(98, 190)), 68, Qt::black},
        {"the title of a big card", 766, {}, 2, 1.0, "Lancer", 2, 12, {-10, 100, 170, 40}, 0, Qt::black},
        {"the title of a big card at two thirds", 766, {}, 2, 0.67, "Lancer", 2, 8, {-3, 100, 163, 40}, 0, Qt::black},
        {"the title of a small card", 766, {}, 1, 1.0, "Lancer", 2, 10, {-4, 100, 164, 40}, 0, Qt::black},
        {"the title of a small card at half size", 766, {}, 1, 0.5, "Lancer", 2, 5, {5, 100, 155, 40}, 0, Qt::black},
        {"Order's number on a big card", 24024, {{20618, integerValue(2)}}, 2, 1.0, "2", 2, 15, {10, 103, 150, 40},
         0, Qt::black},
        {"Entropy's number on a big card", 24024, {{20615, integerValue(2)}}, 2, 1.0, "2", 2, 15, {10, 97, 150, 40},
         0, Qt::black},
        {"Order's number on a small card", 24024, {{20618, integerValue(2)}}, 1, 1.0, "2", 2, 11, start, 0, Qt::black},
        {"a long attack on a small card", 24051, {}, 1, 1.0, "123", 2, 11, {8, 100, 150, 40}, 65, Qt::white},
        {"a short attack on a small card", 24051, {}, 1, 1.0, "12", 2, 11, start, 65, Qt::white},
        {"a long attack on a big card", 24051, {}, 2, 1.0, "123", 2, 12, start, 65, Qt::white},
        {"the art credit", 24021, {}, 2, 1.0, "Illus. by Mira", 4, 9, start, 0, Qt::black},
        {"the abilities", 24022, {}, 2, 1.0, "Alert", 2, 9, start, 0, Qt::black},
    };
    // Counts up so that every case gets an entry of its own, with no properties left over from the
    // one before.
    int number = 430;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Has to come before adjustTextElement, which takes the card size from the helper and not
        // from the context.
        mHelper->setCardSizeMode(entry.sizeMode);
        const int element = card(entry.properties, number++);
        HVCardTextElement text;
        text.elementId = entry.key;
        text.text = entry.text;
        // The element is changed in place, so each case starts again from the same box.
        text.layoutRect = start;
        // Game text and lore flow below this box. The other cases get it too, to show that it does
        // not move them.
        text.previousRect = QRect(10, 50, 150, 20);
        factory()->adjustTextElement(context(element, entry.scale), text);
        EXPECT_EQ(text.fontId, entry.fontId);
        EXPECT_EQ(text.pointSize, entry.pointSize);
        EXPECT_EQ(text.layoutRect, entry.box);
        EXPECT_EQ(text.textFlags, entry.flags);
        EXPECT_EQ(text.colour, entry.colour);
    }
}
