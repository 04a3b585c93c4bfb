/*
 * Builds a white panel with a text, a framed picture and up to three buttons, and closes itself on
 * a button click or on a signal of the data source. setup() makes the panel and connects the
 * clicks, while setDataSource() ties the dialog to one source at a time. Both ways of closing end
 * in the closing methods of the base class.
 */
#include "client/widgets/vxtextdialog.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/widgets/vxchoiceframes.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvlabel.h"

#include <QHBoxLayout>
#include <QPalette>

VXTextDialog::VXTextDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    // The dialog is deleted once it closes, so a plain pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
}

void VXTextDialog::setDataSource(VXGameDataSource* dataSource)
{
    // Drops the former source's connections, so that only the current one can close this dialog.
    // Null is accepted and just detaches.
    if (mDataSource)
        disconnect(mDataSource, nullptr, this, nullptr);
    mDataSource = dataSource;
    if (dataSource)
        connect(dataSource, &VXGameDataSource::closeTextDialog, this, &VXTextDialog::handleCloseTextDialog);
}

void VXTextDialog::setup(const QString& text, const QString& pictureName, const QStringList& labels,
                         const QStringList& names)
{
    auto* content = new QWidget(this);
    content->setObjectName("textDialogContent");
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content->setPalette(palette);
    // A child widget does not paint its window colour by itself; without this the white set above
    // would not show.
    content->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);

    auto* label = new HVLabel(content, "textLabel");
    label->setMaximumWidth(kTextWidth);
    label->setUseTextEngine(true);
    label->setFontFace(1);
    label->setFontSize(12);
    label->setTextColor(Qt::black);
    label->setTextAlignment(kTextAlignLeft | kTextAlignTop | kTextWordBreak);
    label->setWordWrap(true);
    label->setText(text);
    layout->addWidget(label);

    HVLabel* picture = makeFramedPicture(content, "pixmapLabel");
    picture->setPixmap(scaledCardPicture(pictureName, kPictureSide));
    layout->addWidget(picture, 0, Qt::AlignRight | Qt::AlignTop);

    // Labels beyond the third are ignored, and an empty list gives a panel with no buttons.
    switch (labels.size()) {
    case 0: setMainWidget(content); break;
    case 1: setupOneButton(content, labels[0]); break;
    case 2: setupTwoButtons(content, labels[0], labels[1]); break;
    default: setupThreeButtons(content, labels[0], labels[1], labels[2]); break;
    }
    mButtonNames = names;
    // The unique connection keeps a second setup() from handling each click twice.
    connect(this, &HVGenericDialog::buttonClicked, this, &VXTextDialog::handleClickedWithButtonID,
            Qt::UniqueConnection);
}

void VXTextDialog::handleClickedWithButtonID(int button)
{
    qDebug("Button ID num: %d", button);
    // Buttons count from 1 and the list from 0, so button 2 reads entry 1. The check also covers a
    // list of names shorter than that of the labels.
    if (button >= 1 && button <= mButtonNames.size())
        qDebug("Button ID name: %s", qPrintable(mButtonNames[button - 1]));
    closeDialog();
}

void VXTextDialog::handleCloseTextDialog(int dialogID)
{
    closeWithID(dialogID);
}

#include "moc_vxtextdialog.cpp"
