#include "client/widgets/vxtechchoicedialog.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatbase.h"
#include "client/widgets/vxchoiceframes.h"
#include "common/kernel/hvtextflags.h"
#include "common/kernel/textcleaning.h"
#include "common/widgets/hvlabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr int kTextFontFace = 1;
constexpr int kTextFontSize = 12;

// The techs by column: id, picture and caption.
struct TechColumn
{
    int tech;
    const char* picture;
    const char* caption;
};

const TechColumn kTechColumns[VXTechChoiceDialog::kColumns] = {
    {20006, "100000170", QT_TRANSLATE_NOOP("VXTechChoiceDialog", "Order")},
    {20003, "100000156", QT_TRANSLATE_NOOP("VXTechChoiceDialog", "Mind")},
    {20002, "100000144", QT_TRANSLATE_NOOP("VXTechChoiceDialog", "Life")},
    {20004, "100000072", QT_TRANSLATE_NOOP("VXTechChoiceDialog", "Cyber")},
    {20005, "100000092", QT_TRANSLATE_NOOP("VXTechChoiceDialog", "Entropy")},
};

// A wrapped sentence is as high as its lines at the width the dialog gives
// it. That width is known once the frame's layouts have placed the content:
// they are laid out here, from the dialog down, before the dialog is first
// shown, so that it opens at its whole height in one layout pass instead of
// squeezing the pictures and captions under the sentence until its nested
// layouts settle.
void fitToWrappedLines(QWidget* dialog, HVLabel* label)
{
    dialog->ensurePolished();
    std::vector<QWidget*> outerFirst;
    for (QWidget* widget = label->parentWidget(); widget; widget = widget->parentWidget()) {
        outerFirst.insert(outerFirst.begin(), widget);
        if (widget == dialog)
            break;
    }
    for (QWidget* widget : outerFirst) {
        if (QLayout* layout = widget->layout()) {
            // A layout activated before its widget had its width keeps the
            // old geometry unless it is invalidated first.
            layout->invalidate();
            layout->activate();
        }
    }
    label->setFixedHeight(label->heightForWidth(label->width()));
}

HVLabel* makeSentence(QWidget* parent, const char* name, int alignment, const QString& text)
{
    auto* label = new HVLabel(parent, name);
    label->setUseTextEngine(true);
    label->setFontFace(kTextFontFace);
    label->setFontSize(kTextFontSize);
    label->setTextColor(Qt::black);
    label->setTextAlignment(alignment);
    label->setWordWrap((alignment & kTextWordBreak) != 0);
    label->setText(text);
    return label;
}

} // namespace

VXTechChoiceDialog::VXTechChoiceDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

int VXTechChoiceDialog::techOfColumn(int column)
{
    return column >= 0 && column < kColumns ? kTechColumns[column].tech : 0;
}

HVLabel* VXTechChoiceDialog::pictureLabel(int tech) const
{
    const auto found = mPictureLabels.find(tech);
    return found == mPictureLabels.end() ? nullptr : found->second;
}

bool VXTechChoiceDialog::isOffered(int tech) const
{
    return mTechs.empty() || std::find(mTechs.begin(), mTechs.end(), tech) != mTechs.end();
}

QString VXTechChoiceDialog::chooseText() const
{
    if (mBreakthrough)
        return tr("Congratulations! Your tech labs have made another breakthrough.<br>What branch of research "
                  "would you like to pursue?");
    QString name;
    // The sentence is engine markup and the name comes from the match (a
    // saved game among them): a bracketed part of it would be read as a tag,
    // vanish, and leave the sentence's own line break shown as text.
    if (const VXPlaymatBase* system = mDataSource ? mDataSource->getPlaymatElement(mChoiceID) : nullptr)
        name = escapeEngineMarkup(system->getDisplayName());
    else
        qWarning("couldn't get title for object: %d", mChoiceID);
    return tr("%1 has artifacts.<br>What tech will you create with the artifacts found here?").arg(name);
}

void VXTechChoiceDialog::buildFrame()
{
    setDialogTitle(tr("Choose Tech"));
    setUseButtonBar(true);
    HVGenericDialog::buildFrame();
    setFixedWidth(kDialogWidth);

    auto* content = new QWidget(this);
    applyChoiceFramePalette(content);
    applyDialogBackground(content, this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    HVLabel* question = makeSentence(content, "chooseText", kTextAlignHCenter | kTextWordBreak, chooseText());
    layout->addWidget(question);

    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addStretch(1);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    row->addLayout(grid);
    row->addStretch(1);
    for (int column = 0; column < kColumns; ++column)
        addTech(content, grid, column);

    HVLabel* nextTurn = nullptr;
    if (mBreakthrough) {
        nextTurn = makeSentence(content, "nextTurnText", kTextAlignRight | kTextWordBreak,
                                tr("Next breakthrough on turn #%1.").arg(mNextBreakthroughTurn));
        layout->addWidget(nextTurn);
    }

    setupOneButton(content, tr("OK"));
    for (HVLabel* sentence : {question, nextTurn})
        if (sentence)
            fitToWrappedLines(this, sentence);
    connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this,
            &VXTechChoiceDialog::handleOkayButtonClicked);
}

void VXTechChoiceDialog::addTech(QWidget* content, QGridLayout* grid, int column)
{
    grid->setColumnMinimumWidth(column, kPictureSide);
    const TechColumn& entry = kTechColumns[column];
    if (!isOffered(entry.tech))
        return;
    auto* cell = new QWidget(content);
    auto* box = new QVBoxLayout(cell);
    box->setContentsMargins(0, 0, 0, 0);

    HVLabel* picture = makeFramedPicture(cell, nullptr);
    QImage image = mDataSource ? mDataSource->loadSmallImage(QString::fromLatin1(entry.picture)) : QImage();
    if (!image.isNull() && image.size() != QSize(kPictureSide, kPictureSide))
        image = image.scaled(kPictureSide, kPictureSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture->setPixmap(QPixmap::fromImage(image));
    picture->setId(entry.tech);
    connect(picture, &HVLabel::clickedWithButtonID, this, &VXTechChoiceDialog::handleClickedWithButtonID);
    box->addWidget(picture);
    mPictureLabels[entry.tech] = picture;

    box->addSpacing(10);
    auto* caption = makeSentence(cell, nullptr, kTextAlignHCenter | kTextAlignVCenter, tr(entry.caption));
    caption->setId(entry.tech);
    connect(caption, &HVLabel::clickedWithButtonID, this, &VXTechChoiceDialog::handleClickedWithButtonID);
    box->addWidget(caption);
    grid->addWidget(cell, 0, column);
}

void VXTechChoiceDialog::handleClickedWithButtonID(int tech)
{
    if (HVLabel* previous = pictureLabel(mSelected))
        setPictureChosen(previous, false);
    mSelected = tech;
    if (HVLabel* chosen = pictureLabel(tech))
        setPictureChosen(chosen, true);
}

void VXTechChoiceDialog::handleOkayButtonClicked()
{
    if (mSelected == -1) {
        showChoiceError(tr("You must select a tech."));
        return;
    }
    // A tutorial's script may refuse the choice: the dialog stays.
    if (!mDataSource || !mDataSource->allowsListChoice(mChoiceID, mSelected))
        return;
    mDataSource->handleTechSelected(mChoiceID, mSelected);
    closeDialog();
}

#include "moc_vxtechchoicedialog.cpp"
