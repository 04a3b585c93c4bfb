#include "common/widgets/hvpicklistdialog.h"

#include "common/game/game.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

QString capitalised(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

} // namespace

HVPickListDialog::HVPickListDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void HVPickListDialog::buildContents()
{
    setDialogTitle(mPickTitle);
    auto* page = new QWidget(containerBG());
    page->setObjectName("pickListPage");
    setParchmentBackground(page);
    containerBG()->addWidgetToStack(page, 0);
    containerBG()->setActiveWidgetInStack(0);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto* heading = new HVLabel(page, "gameTitleLabel");
    const QString request = mMinPicks == 1 ? tr("Please choose %1 %2") : tr("Please choose %1 %2s");
    heading->setText(QString("<b>%1</b>").arg(request.arg(mMinPicks).arg(mItemName)));
    grid->addWidget(heading, 0, 0, 1, 2);
    int row = 1;
    for (const QString& option : mOptions) {
        auto* box = new HVCheckBox(page, "checkBox");
        box->setText(capitalised(option));
        // The choice holds the option as offered, not the box's capitalised
        // text: the pick-list state refuses a value it did not offer, and the
        // game would wait on its pick list for good.
        connect(box, &QCheckBox::toggled, this, [this, option](bool on) { checkToggled(option, on); });
        mCheckBoxes.insert(option, box);
        grid->addWidget(box, row++, 0);
    }
    setupOneButton(page, tr("Okay"));
    connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &HVPickListDialog::buttonPressed);
}

HVPickListDialog* HVPickListDialog::create(QWidget* parent, Game* game, int minimum, int maximum,
                                           const QString& title, const QString& itemName, bool flag,
                                           const QStringList& options)
{
    auto* pickList = new HVPickListDialog(parent, "pickList");
    // The frame's title row keeps room for the title's tab only when the
    // frame is built with its title. Given later, as the contents give it,
    // the title stood in a dialog as narrow as its check boxes, which cut
    // off the tab and the end of the title.
    pickList->setDialogTitle(title);
    pickList->buildFrame();
    pickList->setGame(game);
    pickList->setMinPicks(minimum);
    pickList->setMaxPicks(maximum);
    pickList->setStoredFlag(flag);
    pickList->setOptions(options);
    pickList->setPickTitle(title);
    pickList->setItemName(itemName);
    pickList->buildContents();
    return pickList;
}

void HVPickListDialog::checkToggled(const QString& option, bool on)
{
    if (!on) {
        mChosen.removeAll(option);
        return;
    }
    if (mChosen.contains(option))
        return;
    if (mChosen.size() < mMaxPicks) {
        mChosen.append(option);
        return;
    }
    if (HVCheckBox* box = mCheckBoxes.value(option)) {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    showError(tr("You may not select more than %1 options.").arg(mMaxPicks));
}

void HVPickListDialog::buttonPressed()
{
    if (mChosen.size() < mMinPicks) {
        showError(tr("You may not select less than %1 options.").arg(mMinPicks));
        return;
    }
    if (!mGame) {
        qWarning("Pick list has null game!");
        return;
    }
    std::vector<std::string> picks;
    for (const QString& option : mChosen)
        picks.push_back(option.toStdString());
    mGame->receiveList(picks);
    closeDialog();
}

void HVPickListDialog::showError(const QString& text)
{
    auto* box = new HVGenericDialog(this, "pickListError", Qt::Window | Qt::FramelessWindowHint);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDialogTitle(tr("Error"));
    box->buildFrame();
    auto* label = new HVLabel(box, "errorLabel");
    label->setText(text);
    box->setupOkDialog(label);
    box->show();
}

#include "moc_hvpicklistdialog.cpp"
