/*
 * Drives the deck validator widget in a shown window, with scripted deck rules in place of real
 * ones. A test writes codes and errors into the script for a format and a section, runs a
 * validation, then reads the result from the grids, the explanation area and the return value.
 * Formats 10, 11 and 12 belong to categories 0, 1 and 2, and each validated format appends one row
 * below the header row of its category's grid. Section 2 of the script feeds the deck cell in
 * column 1, and section 1 the ownership cell in column 2. Checking all formats also needs a
 * container panel, whose tabs run in the opposite order to the categories.
 */
#include "common/all/deckbuilderutilities.h"
#include "common/all/decklegalityresult.h"
#include "common/property/archetype.h"
#include "common/property/deck.h"
#include "common/property/formatspecificdata.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdeckvalidator.h"
#include "common/widgets/hvdeckvalidatorbutton.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtextedit.h"
#include "testsupport/messagecapture.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/scripteddeckrules.h"
#include "testsupport/values.h"
#include "widgetfixture.h"

#include <QFrame>
#include <QGridLayout>
#include <QScrollBar>
#include <QTabBar>

#include <map>

namespace {

// Holds the scripted rules, the card they may name and the window with the validator. The card is
// a member, so it is still alive while TearDown takes the window and the rules apart.
class DeckValidatorTest : public WidgetTest
{
protected:
    // Each test starts with a built and shown validator whose grids hold only their header row.
    // The rules get a bare pointer to the card, so the card must stay with the fixture for as long
    // as they may list it.
    void SetUp() override
    {
        WidgetTest::SetUp();
        setTestNetworkDefaults();
        mRules = ScriptedDeckRules::install();
        mRules->mFormats = {10, 11, 12};
        mCard = std::make_unique<Archetype>();
        auto data = std::make_unique<FormatSpecificData>();
        // The title holds the control characters U+0093 and U+0094 in UTF-8. The explanation is
        // expected to show them as the curly quotes U+201C and U+201D, so the click test also
        // covers that conversion.
        data->setProperty(Archetype::kTitleKey, stringValue("Star \xC2\x93Lancer\xC2\x94"));
        mCard->setFormatSpecificData(std::move(data));
        mRules->mCard = mCard.get();
        mWindow = activeWindow(400, 400);
        mValidator = new HVDeckValidator(mWindow.get(), "validator");
        mValidator->build();
        mValidator->resize(400, 400);
        mValidator->show();
    }

    // The window goes first and takes the validator with it while the rules are still installed.
    // Destroying the rules first would leave a live widget without them.
    void TearDown() override
    {
        mWindow.reset();
        DeckBuilderUtilities::destroyInstance();
        WidgetTest::TearDown();
    }

    // Gives null both for an empty position and for a widget of another type. Row 0 holds the
    // headers, so results start at row 1.
    HVDeckValidatorButton* cell(int category, int row, int column) const
    {
        QLayoutItem* item = mValidator->grid(category)->itemAtPosition(row, column);
        return item ? qobject_cast<HVDeckValidatorButton*>(item->widget()) : nullptr;
    }

    // Presses at the middle of the widget, so the widget needs its final size; tests let pending
    // layout events run before they click.
    void click(QWidget* widget) const
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
    }

    // Read as plain text, so markup such as <br> comes back as a line break and not as a tag.
    QString explanation() const { return mValidator->explanation()->toPlainText(); }

    // Not owned here. Tests script results through it before a validation and read back the
    // arguments of the last check.
    ScriptedDeckRules* mRules = nullptr;
    std::unique_ptr<Archetype> mCard;
    std::unique_ptr<QWidget> mWindow;
    // Owned by mWindow, which it was given as parent; deleting it here as well would free it
    // twice.
    HVDeckValidator* mValidator = nullptr;
    Deck mDeck;
};

TEST_F(DeckValidatorTest, BuildsAHiddenGridPerCategoryWithTheColumnHeaders)
{
    EXPECT_EQ(explanation(), "For explanations of validation errors, click the red Xs above.");
    for (int category = 0; category < HVDeckValidator::kCategoryCount; ++category) {
        SCOPED_TRACE(category);
        // isHidden() looks at the widget's own state, so the check doesn't depend on whether the
        // parents are shown.
        EXPECT_TRUE(mValidator->gridFrame(category)->isHidden());
        QGridLayout* grid = mValidator->grid(category);
        ASSERT_EQ(grid->columnCount(), 4);
        EXPECT_EQ(static_cast<HVLabel*>(grid->itemAtPosition(0, 0)->widget())->text(), "Format");
        EXPECT_EQ(static_cast<HVLabel*>(grid->itemAtPosition(0, 1)->widget())->text(), "Deck");
        EXPECT_EQ(static_cast<HVLabel*>(grid->itemAtPosition(0, 2)->widget())->text(), "Owned");
        // Column 3 has no header checked here; its stretch makes it take spare width, which keeps
        // the three named columns together on the left.
        EXPECT_EQ(grid->columnStretch(3), 2);
    }
}

// One validator runs through all the cases, so rows pile up: format 12 is checked twice and gets
// rows 1 and 2 of category 2, and format 17 lands in row 2 of category 0, below format 10.
TEST_F(DeckValidatorTest, EachFormatAddsARowToItsCategoryWithBoxesByResult)
{
    // Only kPassed counts as legal. A warning has its own box colour but still returns false, and
    // code 0 is drawn like a failure.
    const struct {
        int format;
        int32_t code;
        bool legal;
        QColor box;
    } cases[] = {
        {10, DeckLegalityResult::kPassed, true, skin::kButtonRight},
        {11, DeckLegalityResult::kWarning, false, skin::kButtonMiddle},
        {12, DeckLegalityResult::kFailed, false, skin::kButtonLeft},
        {12, 0, false, skin::kButtonLeft},
        // A category past the grids (7) goes to the basic grid.
        {17, DeckLegalityResult::kPassed, true, skin::kButtonRight},
    };
    for (const auto& each : cases) {
        // Names the case in a failure message by its format and code together, since format 12
        // occurs twice.
        SCOPED_TRACE(each.format * 10 + each.code);
        mRules->mScript[each.format][2].code = each.code;
        // Repeats the expected mapping: 12 gives 12 - 10 = 2, while 17 gives 7, which is past the
        // last grid and so falls back to 0.
        const int category = each.format - 10 < HVDeckValidator::kCategoryCount ? each.format - 10 : 0;
        // Must be read before the validation, because the new row takes the index that was the row
        // count until then.
        const int row = mValidator->grid(category)->rowCount();
        EXPECT_EQ(mValidator->validateFormat(&mDeck, each.format, true, "42"), each.legal);
        EXPECT_TRUE(mRules->mLastOwnership);
        EXPECT_EQ(mRules->mLastCollectionID, "42");
        // Validating fills a grid but the test shows it separately; exactly one category's frame
        // may be visible afterwards.
        mValidator->showFormatCategory(each.format);
        for (int other = 0; other < HVDeckValidator::kCategoryCount; ++other)
            EXPECT_EQ(mValidator->gridFrame(other)->isVisible(), other == category);
        HVDeckValidatorButton* name = cell(category, row, 0);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QString("Format %1").arg(each.format));
        HVDeckValidatorButton* result = cell(category, row, 1);
        ASSERT_NE(result, nullptr);
        // The name carries the row, so for the second row of a grid it is "result_box_2_1".
        EXPECT_EQ(result->objectName(), QString("result_box_%1_1").arg(row));
        // Lets pending layout and painting happen, so that the pixels read next belong to boxes at
        // their final size.
        QApplication::processEvents();
        EXPECT_EQ(pixel(*result, 8, 8), each.box);
        ASSERT_NE(cell(category, row, 2), nullptr);
        // Section 1 is never scripted in this test, so the ownership box has the passed colour
        // whatever the deck's own result is.
        EXPECT_EQ(pixel(*cell(category, row, 2), 8, 8), skin::kButtonRight);
    }
}

// The box colour carries the result, so a hover or pressed look must not replace it. A failed box
// is used, and the same pixel is read in both states.
TEST_F(DeckValidatorTest, AResultBoxLooksTheSameUnderThePointerAndPressed)
{
    mRules->mScript[10][2].code = DeckLegalityResult::kFailed;
    mValidator->validateFormat(&mDeck, 10, true, "42");
    mValidator->showCategory(0);
    QApplication::processEvents();
    HVDeckValidatorButton* box = cell(0, 1, 1);
    ASSERT_NE(box, nullptr);
    QTest::mouseMove(box, QPoint(8, 8));
    EXPECT_EQ(pixel(*box, 8, 8), skin::kButtonLeft);
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(pixel(*box, 8, 8), skin::kButtonLeft);
    // Ends the press, so the button isn't left held down when the fixture is torn down.
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(8, 8));
}

TEST_F(DeckValidatorTest, WithoutOwnershipCheckingTheOwnershipCellStaysEmpty)
{
    EXPECT_TRUE(mValidator->validateFormat(&mDeck, 10, false, "42"));
    EXPECT_FALSE(mRules->mLastOwnership);
    EXPECT_NE(cell(0, 1, 1), nullptr);
    // Asks the layout itself and not cell(), which would also give null for a widget of another
    // type. The position must hold nothing at all.
    EXPECT_EQ(mValidator->grid(0)->itemAtPosition(1, 2), nullptr);
}

// Scripts both sections of format 12 with different errors, so that a click on the wrong cell's
// text would be noticed.
TEST_F(DeckValidatorTest, ClicksExplainTheFormatAndTheCells)
{
    ScriptedSection& deck = mRules->mScript[12][2];
    deck.code = DeckLegalityResult::kFailed;
    deck.errors = {"Too few cards.", "Wrong block."};
    // Makes the section name the fixture's card, which appears as a list item after the errors.
    deck.listsCard = true;
    mRules->mScript[12][1].errors = {"Owned."};
    EXPECT_FALSE(mValidator->validateFormat(&mDeck, 12, true, "42"));
    mValidator->showFormatCategory(12);
    QApplication::processEvents();

    // Every error ends in <br>, and the card list follows only where a card is listed: column 1
    // has two errors and a list, column 2 a single error.
    const struct {
        int column;
        QString html;
    } cases[] = {
        {1, QString("Too few cards.<br>Wrong block.<br><ul>    <li>Star \u201cLancer\u201d</ul>")},
        {2, QString("Owned.<br>")},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.column);
        HVDeckValidatorButton* box = cell(2, 1, each.column);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->displayText(), each.html);
        click(box);
        // The explanation area gives plain text, so the expected markup goes through a document of
        // its own before the two are compared.
        QTextDocument expected;
        expected.setHtml(each.html);
        EXPECT_EQ(explanation(), expected.toPlainText());
    }

    // Eighty lines overflow the area and leave it scrolled to the end. The assertion on the value
    // guards this setup: without a scroll range, the later check for 0 would pass without proving
    // anything.
    HVTextEdit* area = mValidator->explanation();
    area->setText(QString("line<br>").repeated(80));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    ASSERT_GT(area->verticalScrollBar()->value(), 0);
    // Column 0 holds the format's name; clicking it replaces the text and must also return the
    // view to the top, or a long earlier text would leave it scrolled down.
    click(cell(2, 1, 0));
    EXPECT_EQ(explanation(), "About format 12");
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
}

TEST_F(DeckValidatorTest, AFrameShowsItsHelpOnValidationAndTabsPickTheCategory)
{
    // Without its panel the validator checks nothing.
    {
        // The capture lives only in this block, so it collects the message of the refused check
        // and nothing from the rest of the test.
        MessageCapture messages;
        EXPECT_FALSE(mValidator->validateAllFormats(&mDeck, true, "42"));
        EXPECT_TRUE(messages.contains("No container BG set on the deck validator!"));
        for (int category = 0; category < HVDeckValidator::kCategoryCount; ++category)
            EXPECT_EQ(cell(category, 1, 0), nullptr) << category;
    }
    HVContainerBG panel(nullptr, "panel");
    panel.build();
    mValidator->setContainerBG(&panel);
    // Attaching the panel is what sets its help topic and shows its help button; no validation has
    // run with it yet.
    EXPECT_EQ(panel.helpTopic(), "deckvalidation.");
    auto* help = panel.findChild<HVPushButton*>("helpbutton");
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isHidden());

    // Expected category for each tab: the tabs run from special (2) over draft (1) to basic (0),
    // and tab 3, past these, falls back to basic.
    const int shown[] = {2, 1, 0, 0};
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        // Puts text in the area before each switch, so that finding it empty afterwards proves the
        // switch cleared it.
        mValidator->setText("old");
        mValidator->handleTabSelected(tab);
        for (int category = 0; category < HVDeckValidator::kCategoryCount; ++category)
            EXPECT_EQ(mValidator->gridFrame(category)->isVisible(), category == shown[tab]);
        EXPECT_TRUE(explanation().isEmpty());
    }
}

TEST_F(DeckValidatorTest, EveryFormatIsCheckedOnTheTabOfItsCategory)
{
    // No panel is attached yet, so the call returns false and leaves each grid with its header row
    // alone.
    EXPECT_FALSE(mValidator->validateAllFormats(&mDeck, true, "42"));
    for (int category = 0; category < HVDeckValidator::kCategoryCount; ++category)
        EXPECT_EQ(mValidator->grid(category)->rowCount(), 1) << category;

    HVContainerBG panel(nullptr, "panel");
    panel.build();
    mValidator->setContainerBG(&panel);
    // The second case runs on the same validator, so its rows are added below those of the first.
    const struct {
        const char* name;
        int32_t draftCode;
        bool legal;
    } cases[] = {
        {"all legal", DeckLegalityResult::kPassed, true},
        {"the draft format warns", DeckLegalityResult::kWarning, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        mRules->mScript[11][2].code = each.draftCode;
        // Grid 0 can speak for all grids, since each pass adds one format to each category: the
        // row is 1 in the first pass and 2 in the second.
        const int row = mValidator->grid(0)->rowCount();
        // One warning makes the whole result false, yet the rows checked below include format 12,
        // so the run goes on past format 11.
        EXPECT_EQ(mValidator->validateAllFormats(&mDeck, false, "42"), each.legal);
        EXPECT_FALSE(mRules->mLastOwnership);
        for (int category = 0; category < HVDeckValidator::kCategoryCount; ++category) {
            ASSERT_NE(cell(category, row, 0), nullptr) << category;
            EXPECT_EQ(cell(category, row, 0)->text(), QString("Format %1").arg(10 + category));
            EXPECT_EQ(mValidator->grid(category)->itemAtPosition(row, 2), nullptr);
        }
    }
    QTabBar* tabs = panel.tabBar();
    ASSERT_NE(tabs, nullptr);
    ASSERT_GE(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Special Formats");
    EXPECT_EQ(tabs->tabText(1), "Draft Formats");
    EXPECT_EQ(tabs->tabText(2), "Basic Formats");
    // Tab 2 is the basic one and belongs to category 0, so the tab index and the category index
    // differ here.
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_TRUE(mValidator->gridFrame(0)->isVisible());
    // Choosing the special tab shows its formats and clears the explanation.
    mValidator->setText("old");
    // The tab bar stands at 2, so this is a real change and reaches the validator through the
    // panel without a direct call.
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(mValidator->gridFrame(2)->isVisible());
    EXPECT_FALSE(mValidator->gridFrame(0)->isVisible());
    EXPECT_TRUE(explanation().isEmpty());
}

// The list area is created only when there is a legal format to name, and is reused after that.
TEST_F(DeckValidatorTest, ThePossibleFormatsListOnlyTheLegalOnes)
{
    for (int format : {10, 11, 12})
        mRules->mScript[format][2].code = DeckLegalityResult::kFailed;
    mValidator->listPossibleFormats(&mDeck, {10, 11, 12}, true, "42");
    EXPECT_EQ(mValidator->possibleFormats(), nullptr);

    mRules->mScript[10][2].code = DeckLegalityResult::kPassed;
    mRules->mScript[12][2].code = DeckLegalityResult::kPassed;
    // Format 11 keeps its failed code from above, so only 10 and 12 may appear.
    mValidator->listPossibleFormats(&mDeck, {10, 11, 12}, false, "42");
    EXPECT_FALSE(mRules->mLastOwnership);
    HVTextEdit* area = mValidator->possibleFormats();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isReadOnly());
    EXPECT_EQ(area->toPlainText().toStdString(), "To use this deck, please create or join a game with one of the following play "
                                   "formats: \nFormat 10 \nFormat 12");
    // A second list replaces the first in the same area.
    mValidator->listPossibleFormats(&mDeck, {12}, true, "42");
    EXPECT_EQ(mValidator->findChildren<HVTextEdit*>("possibleFormats").size(), 1);
    // The pointer from the first list is used again, so this also shows that the same widget took
    // the new text.
    EXPECT_TRUE(area->toPlainText().endsWith("formats: \nFormat 12"));
    // Rows are only added by a check of the formats, not by the list.
    EXPECT_EQ(mValidator->grid(0)->rowCount(), 1);
}

} // namespace
