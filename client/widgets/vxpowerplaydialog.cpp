/*
 * Offers the power plays as clickable pictures with captions and passes the one confirmed to the
 * data source. Tables give each option an id, used to leave out the ones taken away, and a grid
 * cell, from which its choice value is computed. That value ties the parts together: it is the id
 * of both labels, the key of the three maps, the current selection and the number handed over on
 * OK. The data source and the taken options have to be set before the options are built, since
 * both are read only then.
 */
#include "client/widgets/vxpowerplaydialog.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/widgets/vxchoiceframes.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvtextedit.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPowerPlayPictureSide = 96;
constexpr int kExplanationHeight = 75;
constexpr int kCaptionFontFace = 2;
constexpr int kCaptionFontSize = 12;
// This is also the factor in the choice values, so changing it changes the numbers that reach the
// data source.
constexpr int kPowerPlayColumns = 5;
// The explanation fills this whole row, so options use rows 0 and 2 and the choice values 5 to 9
// do not occur.
constexpr int kExplanationRow = 1;

// One option of the dialog: the id by which the match takes it away, its
// cell, its picture and its texts.
struct PowerPlayOption
{
    int optionID;
    int row;
    int column;
    const char* picture;
    const char* caption;
    const char* explanation;
};

// Broker Peace and Declare War share the cell at row 0, column 0, and so the choice value 0. Only
// one of them is added to a dialog, depending on whether there is a war; their ids 1 and 2 still
// let each be taken away on its own.
const PowerPlayOption kBrokerPeace = {
    1, 0, 0, "100000174", QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Broker Peace"),
    QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Broker Peace. Stop the current Galactic War. Players may not build "
                                           "bombers and any bombers on the map stop bombing. Gain 3 Destiny.")};
const PowerPlayOption kDeclareWar = {
    2, 0, 0, "100000106", QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Declare War"),
    QT_TRANSLATE_NOOP("VXPowerPlayDialog",
                      "Declare a Galactic War. During Galactic War, both sides may build and use bombers to destroy "
                      "enemy citizens. If you declare war using a power play option, you receive a special bonus "
                      "bomber placed immediately at your homeworld.")};

// Ids 3 to 6 stand in columns 1 to 4 and have the choice values 1 to 4.
const PowerPlayOption kFirstRow[] = {
    {3, 0, 1, "assassin", QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Assassin"),
     QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Add an Assassin card to your hand. Assassin can destroy any hero on the "
                                            "map but you lose 5 destiny when it is played.")},
    {4, 0, 2, "sweeping_changes", QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Sweeping\nChanges"),
     QT_TRANSLATE_NOOP("VXPowerPlayDialog",
                       "Add a Sweeping Changes card to your hand. Sweeping Changes causes target player to discard "
                       "his hand and draw replacements. If you use Sweeping Changes on opponent, you lose 10 "
                       "destiny.")},
    {5, 0, 3, "tip_the_balance", QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Tip the\nBalance"),
     QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Add a Tip the Balance card to your hand which can be used to conquer "
                                            "any planet where you and your opponent are tied for influence.")},
    {6, 0, 4, "council_intervention", QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Council\nIntervention"),
     QT_TRANSLATE_NOOP("VXPowerPlayDialog",
                       "Add a Council Intervention card to your hand which can be used to protect a friendly planet "
                       "from being conquered for one turn. Council Intervention does not prevent space battles from "
                       "happening.")},
};

// Ids and choice values must not be mixed up: these options have the ids 7 to 11 but the choice
// values 10 to 14. The number 10, for instance, is the id of "+1 Cyber" and the choice value of
// "+1 Order".
const PowerPlayOption kSecondRow[] = {
    {7, 2, 0, "100000170", QT_TRANSLATE_NOOP("VXPowerPlayDialog", "+1 Order"),
     QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Purchase Order technology from the Black Market, permanently raising "
                                            "your Order tech level by 1, but at an immediate cost of 3 Destiny.")},
    {8, 2, 1, "100000156", QT_TRANSLATE_NOOP("VXPowerPlayDialog", "+1 Mind"),
     QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Purchase Mind technology from the Black Market, permanently raising "
                                            "your Mind tech level by 1, but at an immediate cost of 3 Destiny.")},
    {9, 2, 2, "100000144", QT_TRANSLATE_NOOP("VXPowerPlayDialog", "+1 Life"),
     QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Purchase Life technology from the Black Market, permanently raising "
                                            "your Life tech level by 1, but at an immediate cost of 3 Destiny.")},
    {10, 2, 3, "100000072", QT_TRANSLATE_NOOP("VXPowerPlayDialog", "+1 Cyber"),
     QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Purchase Cyber technology from the Black Market, permanently raising "
                                            "your Cyber tech level by 1, but at an immediate cost of 3 Destiny.")},
    {11, 2, 4, "100000092", QT_TRANSLATE_NOOP("VXPowerPlayDialog", "+1 Entropy"),
     QT_TRANSLATE_NOOP("VXPowerPlayDialog", "Purchase Entropy technology from the Black Market, permanently raising "
                                            "your Entropy tech level by 1, but at an immediate cost of 3 Destiny.")},
};

// Null for a value without a label, such as -1 when nothing is selected or the cell of a taken
// option.
HVLabel* findLabel(const std::map<int, HVLabel*>& labels, int value)
{
    const auto found = labels.find(value);
    return found == labels.end() ? nullptr : found->second;
}

} // namespace

VXPowerPlayDialog::VXPowerPlayDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    // The dialog deletes itself when it closes, so a plain pointer to it must not be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Its frame names the choice, as the tech choice's does: without a title
    // the box that opens after the vote said nothing of what it was.
    setDialogTitle(tr("Power Play"));
}

HVLabel* VXPowerPlayDialog::pictureLabel(int value) const
{
    return findLabel(mPictureLabels, value);
}

HVLabel* VXPowerPlayDialog::captionLabel(int value) const
{
    return findLabel(mCaptionLabels, value);
}

// Expects an option id from the tables, not a choice value.
bool VXPowerPlayDialog::isTaken(int optionID) const
{
    return std::find(mOptions.begin(), mOptions.end(), optionID) != mOptions.end();
}

// Builds the grid from top to bottom: the war or peace option, the rest of the first row, the
// explanation across all five columns, then the second row and OK. The state of war is read once
// here, so a change while the dialog is open does not swap the first option.
void VXPowerPlayDialog::buildOptions()
{
    auto* content = new QWidget(this);
    content->setObjectName("textDialogContent");
    setUseButtonBar(true);
    applyChoiceFramePalette(content);
    applyDialogBackground(content, this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);

    // The tables hold untranslated texts, marked for translation only; tr looks them up here, when
    // the dialog is built.
    auto add = [&](const PowerPlayOption& option) {
        addOption(content, grid, option.row, option.column, QString::fromLatin1(option.picture), tr(option.caption),
                  tr(option.explanation), option.optionID);
    };
    // Without a data source the dialog offers Declare War, as it does in peace.
    add(mDataSource && mDataSource->isAtWar() ? kBrokerPeace : kDeclareWar);
    for (const PowerPlayOption& option : kFirstRow)
        add(option);

    mExplanationArea = new HVTextEdit(content, "explanationArea");
    mExplanationArea->setFixedHeight(kExplanationHeight);
    mExplanationArea->setReadOnly(true);
    mExplanationArea->setText(tr("Select a power play option and press OK when done."));
    grid->addWidget(mExplanationArea, kExplanationRow, 0, 1, kPowerPlayColumns);

    for (const PowerPlayOption& option : kSecondRow)
        add(option);

    setupOneButton(content, tr("OK"));
    connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this,
            &VXPowerPlayDialog::handleOkayButtonClicked);
}

// Adds one option under its choice value, or only reserves the space of its cell when it is taken.
// A taken option gets no entry in the maps, so there is nothing to click and the label lookups
// return null for it.
void VXPowerPlayDialog::addOption(QWidget* content, QGridLayout* grid, int row, int column, const QString& picture,
                                  const QString& caption, const QString& explanation, int optionID)
{
    if (isTaken(optionID)) {
        // The empty cell keeps its place.
        grid->setRowMinimumHeight(row, kTakenCellHeight);
        grid->setColumnMinimumWidth(column, kTakenCellWidth);
        return;
    }
    // Row 0, column 3 gives 3, and row 2, column 3 gives 2 x 5 + 3 = 13. Each cell has its own
    // value as long as columns stay below 5.
    const int value = row * kPowerPlayColumns + column;
    auto* cell = new QWidget(content);
    auto* box = new QVBoxLayout(cell);
    box->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(cell, row, column);

    HVLabel* image = makeFramedPicture(cell, nullptr);
    image->setPixmap(scaledCardPicture(picture, kPowerPlayPictureSide));
    // Picture and caption carry the same value and lead to the same slot, so a click on either
    // chooses the option.
    image->setId(value);
    box->addWidget(image, 0, Qt::AlignHCenter | Qt::AlignTop);
    connect(image, &HVLabel::clickedWithButtonID, this, &VXPowerPlayDialog::handleClickedWithButtonID);
    mPictureLabels[value] = image;

    box->addSpacing(10);
    auto* text = new HVLabel(cell, nullptr);
    text->setUseTextEngine(true);
    text->setFontFace(kCaptionFontFace);
    text->setFontSize(kCaptionFontSize);
    text->setTextColor(Qt::white);
    text->setTextAlignment(kTextAlignHCenter | kTextAlignTop);
    text->setText(caption);
    text->setId(value);
    box->addWidget(text, 0, Qt::AlignHCenter | Qt::AlignTop);
    connect(text, &HVLabel::clickedWithButtonID, this, &VXPowerPlayDialog::handleClickedWithButtonID);
    mCaptionLabels[value] = text;
    // The stretch takes the spare height below the caption, so the pictures of a row line up at
    // the top even when one caption has two lines.
    box->addStretch(1);

    mExplanations[value] = explanation;
}

// Moves the highlight and the explanation to the option clicked; nothing is sent before OK. The
// old option is reset first, while mSelected still names it. On the first click mSelected is -1,
// both lookups return null and there is nothing to reset. A second click on the same option resets
// it and marks it again, so it stays chosen.
void VXPowerPlayDialog::handleClickedWithButtonID(int value)
{
    qDebug("Button ID num: %d", value);
    if (HVLabel* previous = pictureLabel(mSelected))
        setPictureChosen(previous, false);
    if (HVLabel* previous = captionLabel(mSelected))
        previous->setTextColor(Qt::white);
    const auto explanation = mExplanations.find(value);
    // A value without an explanation clears the area, so the text of the option chosen before does
    // not remain.
    mExplanationArea->setText(explanation == mExplanations.end() ? QString() : explanation->second);
    mSelected = value;
    if (HVLabel* chosen = pictureLabel(value))
        setPictureChosen(chosen, true);
    if (HVLabel* chosen = captionLabel(value))
        chosen->setTextColor(Qt::yellow);
}

// Closes the dialog only once a choice has been handed over. With nothing selected it shows an
// error, and with a refused choice it simply returns; in both cases the dialog stays open and the
// player can choose again.
void VXPowerPlayDialog::handleOkayButtonClicked()
{
    if (mSelected == -1) {
        showChoiceError(tr("You must select a power play option."));
        return;
    }
    // A tutorial's script may refuse the choice: the dialog stays.
    if (!mDataSource || !mDataSource->allowsListChoice(-1, mSelected))
        return;
    // The choice goes out before the dialog closes, because closing also leads to its deletion.
    mDataSource->handlePowerPlaySelected(mSelected);
    closeDialog();
}

#include "moc_vxpowerplaydialog.cpp"
