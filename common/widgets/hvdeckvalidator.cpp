/*
 * Shows how a deck fares against the play formats: one grid per format category, a row per format,
 * a cell per result section and an explanation area below. build must come first, since it makes
 * the layout, the grids and the explanation that validation fills; validateAllFormats also needs
 * setContainerBG. It sends each listed format through validateFormat and addFormatRow and then
 * shows a single grid, and the container's tabs switch between grids. The format and result
 * buttons carry their own text and send it to the explanation through changeDisplayText.
 */
#include "common/widgets/hvdeckvalidator.h"

#include "common/all/deckbuilderutilities.h"
#include "common/all/decklegalityresult.h"
#include "common/all/hverror.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextflags.h"
#include "common/kernel/textcleaning.h"
#include "common/property/archetype.h"
#include "common/property/deck.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdeckvalidatorbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvtextedit.h"

#include <QFrame>
#include <QGridLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

// The skinned box of a section's result code; none for an unknown code.
const char* resultBoxName(int32_t code)
{
    // Code 0 shares the box of a failed section. For an unknown code the null result makes
    // addResultCell set no picture, but the cell is still added and keeps its text.
    switch (code) {
    case 0:
    case DeckLegalityResult::kFailed:
        return "NegativeBox";
    case DeckLegalityResult::kWarning:
        return "WarningBox";
    case DeckLegalityResult::kPassed:
        return "PositiveBox";
    default:
        return nullptr;
    }
}

HVLabel* makeHeader(QWidget* parent, const char* name, const char* pixmapName, const QString& text)
{
    auto* label = new HVLabel(parent, name);
    QPixmap pixmap;
    HVPaintUtils::getPixmap(pixmapName, HVPixmapFactory::kSkinImage, pixmap, label);
    label->setPixmap(pixmap);
    label->setUseTextEngine(true);
    label->setText(text);
    return label;
}

} // namespace

HVDeckValidator::HVDeckValidator(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(name);
}

void HVDeckValidator::build()
{
    mLayout = new QVBoxLayout(this);
    mLayout->setObjectName("validator_layout");
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->setSpacing(0);
    // All grids are made up front and start hidden, so rows can be added to any category before
    // showCategory reveals one.
    for (int category = 0; category < kCategoryCount; ++category) {
        buildGrid(category);
        mLayout->addWidget(mGridFrames[category]);
        mGridFrames[category]->hide();
    }
    mLayout->addSpacing(15);
    mExplanation = new HVTextEdit(this, "explanation area");
    mExplanation->setReadOnly(true);
    mExplanation->setMinimumHeight(100);
    mExplanation->setText(tr("For explanations of validation errors, click the red Xs above."));
    mLayout->addWidget(mExplanation);
}

void HVDeckValidator::buildGrid(int category)
{
    auto* frame = new QFrame(this);
    frame->setObjectName("grid_frame");
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(2);
    auto* grid = new QGridLayout(frame);
    grid->setObjectName("validation_grid");
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(0);
    grid->addWidget(makeHeader(frame, "format header", "ValidationTable02", tr("Format")), 0, 0);
    std::vector<std::string> columns;
    // Section names fill the columns from 1 on, as column 0 holds the formats. addFormatRow places
    // its cells in the order of getSectionNumbers, so both lists must agree in order and length,
    // or cells land under the wrong header.
    DeckBuilderUtilities::instance()->getSectionNames(columns);
    int column = 1;
    for (const std::string& name : columns) {
        HVLabel* header = makeHeader(frame, "header", "ValidationTable04", QString::fromStdString(name));
        header->setFontSize(10);
        grid->addWidget(header, 0, column++);
    }
    // Here column is one past the last header. That empty column takes the spare width, which
    // keeps the real ones packed at the left.
    grid->setColumnStretch(column, 2);
    mGridFrames[category] = frame;
    mGrids[category] = grid;
}

void HVDeckValidator::setContainerBG(HVContainerBG* container)
{
    mContainerBG = container;
    // Null only drops the pointer; validateAllFormats then refuses to run.
    if (!mContainerBG)
        return;
    mContainerBG->setHelpTopic("deckvalidation.");
    mContainerBG->showHelpButton();
}

// Each call appends a row, even for a format that already has one. The result lives only during
// the call: addFormatRow turns what it needs into text, so no button refers to it later.
bool HVDeckValidator::validateFormat(Deck* deck, int format, bool checkOwnership, const QString& accountID)
{
    hv_assert(deck);
    DeckBuilderUtilities* utilities = DeckBuilderUtilities::instance();
    DeckLegalityResult result;
    utilities->prepareLegalityResult(result);
    const bool legal = utilities->validateDeckForFormat(*deck, format, result, checkOwnership, accountID.toStdString());
    addFormatRow(format, result, checkOwnership);
    return legal;
}

void HVDeckValidator::addFormatRow(int format, const DeckLegalityResult& result, bool checkOwnership)
{
    DeckBuilderUtilities* utilities = DeckBuilderUtilities::instance();
    const int category = categoryOfFormat(format);
    QGridLayout* grid = mGrids[category];
    // Read before the row is added, the count is the index of the next free row: with only the
    // header it is 1, so the first format goes to row 1 and the second to row 2.
    const int row = grid->rowCount();
    auto* name = new HVDeckValidatorButton(mGridFrames[category], "format");
    name->setPixmapName("ValidationTable01");
    name->setText(QString::fromStdString(utilities->getFormatName(format)));
    name->setTextAlignment(kTextAlignLeft | kTextAlignVCenter);
    name->setDisplayText(QString::fromStdString(utilities->getFormatDescription(format)));
    connect(name, &HVDeckValidatorButton::changeDisplayText, this, &HVDeckValidator::setText);
    grid->addWidget(name, row, 0);
    std::vector<int32_t> sections;
    utilities->getSectionNumbers(sections);
    int column = 1;
    for (int32_t section : sections) {
        if (section != DeckBuilderUtilities::kOwnershipSection || checkOwnership)
            addResultCell(grid, mGridFrames[category], section, result, row, column);
        // The column advances even when the ownership cell is left out, so that later sections
        // stay under their own headers.
        ++column;
    }
}

// Joins the section's error texts, each followed by a line break, and then a bulleted list of the
// invalid archetypes, if there are any. The rich text is stored in the button and reaches the
// explanation only on its signal.
void HVDeckValidator::addResultCell(QGridLayout* grid, QWidget* frame, int section, const DeckLegalityResult& result,
                                    int row, int column)
{
    QString text;
    for (const std::string& error : result.getErrorTextList(section))
        text += QString::fromStdString(error) + "<br>";
    const DeckLegalityResult::ArchetypeList invalid = result.getInvalidArchetypesList(section);
    if (!invalid.empty()) {
        text += "<ul>";
        for (const Archetype* archetype : invalid) {
            QString name = QString::fromStdString(archetype->getDisplayName(true));
            fixCp1252Characters(name);
            text += QString("    <li>%1").arg(name);
        }
        text += "</ul>";
    }
    // The object name gives the cell's place: row 1, column 3 becomes result_box_1_3.
    auto* cell = new HVDeckValidatorButton(frame, QString("result_box_%1_%2").arg(row).arg(column).toUtf8().constData());
    if (const char* box = resultBoxName(result.getLegalityResult(section)))
        cell->setPixmapName(box);
    cell->setDisplayText(text);
    // With mExplanation as context object the connection ends when that widget is destroyed. The
    // format buttons go through setText instead, which also scrolls to the top.
    connect(cell, &HVDeckValidatorButton::changeDisplayText, mExplanation, [this](const QString& shown) {
        mExplanation->setText(shown);
    });
    grid->addWidget(cell, row, column, Qt::AlignCenter);
}

// True when every listed format accepts the deck. Without a container it returns false before any
// tab or row is added.
bool HVDeckValidator::validateAllFormats(Deck* deck, bool checkOwnership, const QString& accountID)
{
    if (!mContainerBG) {
        qWarning("No container BG set on the deck validator!");
        return false;
    }
    // The order of the tabs is tied to categoryOfTab; change both together.
    for (const char* tab : {QT_TR_NOOP("Special Formats"), QT_TR_NOOP("Draft Formats"), QT_TR_NOOP("Basic Formats")})
        mContainerBG->addTab(tr(tab));
    bool allLegal = true;
    DeckBuilderUtilities* utilities = DeckBuilderUtilities::instance();
    // An id of 0 ends the list. validateFormat stands left of the && so that it runs for each
    // format: the other way round, the first illegal format would keep all later ones from getting
    // a row.
    for (int index = 0; const int32_t format = utilities->getFormatIDAt(index); ++index)
        allLegal = validateFormat(deck, format, checkOwnership, accountID) && allLegal;
    mContainerBG->setCurrentTab(kBasicFormatsTab);
    // The tab's selection reaches no handler yet and every grid is hidden
    // since the build: the selected tab's grid is shown here, or the dialog
    // would open on the explanation alone.
    showCategory(categoryOfTab(kBasicFormatsTab));
    // Connected after the first tab is chosen, because handleTabSelected empties the explanation
    // and would wipe the opening hint that build put there.
    connect(mContainerBG, &HVContainerBG::tabSelected, this, &HVDeckValidator::handleTabSelected);
    return allLegal;
}

// Tests the given formats as validateFormat does, but adds no grid rows and gathers only the names
// of the legal ones. It needs a deck that is not null, and build for mLayout.
void HVDeckValidator::listPossibleFormats(Deck* deck, const QList<int>& formats, bool checkOwnership,
                                          const QString& accountID)
{
    DeckBuilderUtilities* utilities = DeckBuilderUtilities::instance();
    QString text = tr("To use this deck, please create or join a game with one of the following play formats:") +
                   "\n<ul>\n";
    bool anyLegal = false;
    for (int format : formats) {
        DeckLegalityResult result;
        utilities->prepareLegalityResult(result);
        if (!utilities->validateDeckForFormat(*deck, format, result, checkOwnership, accountID.toStdString()))
            continue;
        anyLegal = true;
        // The names become part of HTML, so they are escaped to show characters such as an
        // ampersand literally.
        text += "    <li>" + QString::fromStdString(utilities->getFormatName(format)).toHtmlEscaped() + "</li>\n";
    }
    text += "</ul>";
    // Without a legal format no list is made, and one from an earlier call is left as it was.
    if (!anyLegal)
        return;
    // Made on first use; later calls only replace its text, so the layout does not grow.
    if (!mPossibleFormats) {
        mLayout->addSpacing(5);
        mPossibleFormats = new HVTextEdit(this, "possibleFormats");
        mPossibleFormats->setReadOnly(true);
        mPossibleFormats->setMinimumHeight(100);
        mPossibleFormats->setAcceptRichText(true);
        mLayout->addWidget(mPossibleFormats);
    }
    mPossibleFormats->setHtml(text);
}

void HVDeckValidator::showFormatCategory(int format)
{
    showCategory(categoryOfFormat(format));
}

// Shows one grid and hides the others; a category outside the range hides them all.
void HVDeckValidator::showCategory(int category)
{
    for (int each = 0; each < kCategoryCount; ++each)
        mGridFrames[each]->setVisible(each == category);
}

// Tabs and grids run in opposite order: the special formats are tab 0 but grid 2, the draft
// formats are 1 in both, and the basic formats are tab 2 but grid 0.
int HVDeckValidator::categoryOfTab(int tab)
{
    switch (tab) {
    case 0:
        return 2;
    case 1:
        return 1;
    default:
        return 0;
    }
}

void HVDeckValidator::handleTabSelected(int tab)
{
    showCategory(categoryOfTab(tab));
    // The old explanation belongs to a button of the grid that was just hidden.
    setText(QString());
}

void HVDeckValidator::setText(const QString& text)
{
    mExplanation->setText(text);
    // Back to the top, so that a new text is read from its first line even if the last one was
    // scrolled down.
    mExplanation->verticalScrollBar()->setValue(0);
}

int HVDeckValidator::categoryOfFormat(int format)
{
    // The argument here is a format, whatever the called method's name says, and the answer is
    // used as a grid index.
    const int category = DeckBuilderUtilities::instance()->getSectionForCardType(format);
    // A category outside the grids would index past them: such a format's row
    // goes to the basic grid.
    return category >= 0 && category < kCategoryCount ? category : 0;
}

#include "moc_hvdeckvalidator.cpp"
