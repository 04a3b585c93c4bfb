/*
 * Lets the user pick an online deck by name, either to open it or to save under it, and reports
 * the choice by signal. setupForOpen or setupForSave must run first, because they build the list
 * that setDeckNames fills and the handlers read. In save mode the list and the name field follow
 * each other, with mUpdating stopping one change from echoing back. The list's selection decides
 * what happens: a selected row is opened, overwritten or deleted, and no selection in save mode
 * means a new deck. Questions and messages run as modal popups before a signal goes out.
 */
#include "common/ui/hvonlinedeckdialog.h"

#include "common/kernel/hvstyle.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvwidgetutils.h"

#include <QBoxLayout>
#include <QListWidget>

namespace {

constexpr int kListHeight = 100;
// Any other result of askConfirmation, including that of a popup closed without an answer, counts
// as a refusal.
constexpr int kConfirmedResult = 2;

} // namespace

HVOnlineDeckDialog::HVOnlineDeckDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void HVOnlineDeckDialog::setupForOpen()
{
    setup(false, tr("Open an Online Deck"), tr("Open"));
}

void HVOnlineDeckDialog::setupForSave()
{
    setup(true, tr("Save an Online Deck"), tr("Save"));
}

// Builds the window for both modes. mSaveMode has to be set before the content, because it decides
// whether the name field exists and which handlers are connected; in open mode mNameEdit stays
// null. The count starts at 0 and is corrected when setDeckNames delivers the names.
void HVOnlineDeckDialog::setup(bool save, const QString& title, const QString& acceptLabel)
{
    buildFrame();
    setTitleText(title);
    mSaveMode = save;
    HVContainerBG* frame = containerBG();
    frame->showCloseButton();
    frame->setHelpTopic("onlinedecks.");
    frame->showHelpButton();
    updateDeckCount(0);

    auto* content = new QWidget(frame);
    content->setObjectName("onlineDeckContent");
    HVStyle* style = HVStyle::instance();
    if (style)
        HVWidgetUtils::setBackgroundPixmap(content, style->parchmentPixmap(this));
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(5, 5, 5, 5);
    inner->setSpacing(5);
    outer->addLayout(inner);
    if (mSaveMode) {
        auto* info = new HVLabel(content, "saveInfoLabel");
        info->setUseTextEngine(true);
        info->setText(tr("Enter a name to save the deck as, or select an\nexisting deck to overwrite."));
        inner->addWidget(info);
    }
    mDeckList = new QListWidget(content);
    mDeckList->setObjectName("deckListBox");
    if (style)
        style->applyPalette(mDeckList);
    mDeckList->setFixedHeight(kListHeight);
    mDeckList->setSelectionMode(QAbstractItemView::SingleSelection);
    inner->addWidget(mDeckList);
    if (mSaveMode) {
        auto* area = new HVLabel(content, "saveAreaLabel");
        area->setUseTextEngine(true);
        area->setText(tr("Enter a Name to save the deck as:"));
        inner->addWidget(area);
        mNameEdit = new HVLineEdit(content, "saveLineEdit");
        mNameEdit->setMaxLength(kMaxNameLength);
        mNameEdit->applyFontSize();
        inner->addWidget(mNameEdit);
        // Highlighting a deck writes its name into the field, and typing a name looks for a
        // matching deck. Enter in the field does the same as the accept button.
        connect(mDeckList, &QListWidget::currentTextChanged, this, &HVOnlineDeckDialog::handleHighlighted);
        connect(mNameEdit, &QLineEdit::textChanged, this, &HVOnlineDeckDialog::handleTextChanged);
        connect(mNameEdit, &QLineEdit::returnPressed, this, &HVOnlineDeckDialog::handleSaveClicked);
    } else {
        connect(mDeckList, &QListWidget::itemDoubleClicked, this, &HVOnlineDeckDialog::handleItemExecuted);
    }

    QWidget* bar = style ? style->buildButtonBar(content) : new QWidget(content);
    auto* barLayout = qobject_cast<QBoxLayout*>(bar->layout());
    // A bar can come without a box layout, as the plain widget used when there is no style does;
    // it then gets one here so that the buttons can be added.
    if (!barLayout)
        barLayout = new QHBoxLayout(bar);
    const auto addButton = [&](const char* name, const QString& label) {
        auto* button = new HVPushButton(bar, name);
        button->setPixmapName("button_lg");
        button->setText(label);
        barLayout->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
        return button;
    };
    connect(addButton("closeButton", tr("Close")), &QPushButton::clicked, this, &HVGenericDialog::closeDialog);
    connect(addButton("deleteButton", tr("Delete")), &QPushButton::clicked, this,
            &HVOnlineDeckDialog::handleDeleteClicked);
    HVPushButton* accept = addButton("acceptButton", acceptLabel);
    if (mSaveMode)
        connect(accept, &QPushButton::clicked, this, &HVOnlineDeckDialog::handleSaveClicked);
    else
        connect(accept, &QPushButton::clicked, this, &HVOnlineDeckDialog::handleOpenClicked);
    outer->addWidget(bar);

    setMainWidget(content);
    if (mSaveMode)
        mNameEdit->setFocus();
    else
        mDeckList->setFocus();
}

// The number shown is the list's own count, not that of the names passed in, so it stays right
// over several calls: 3 names and then 2 more show 5/10.
void HVOnlineDeckDialog::setDeckNames(const QStringList& names)
{
    mDeckList->addItems(names);
    updateDeckCount(mDeckList->count());
}

void HVOnlineDeckDialog::updateDeckCount(int count)
{
    containerBG()->setSubTitleText(tr("%1/10 Online Decks used").arg(count));
}

QListWidgetItem* HVOnlineDeckDialog::selectedItem() const
{
    const QList<QListWidgetItem*> selected = mDeckList->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// Qt's MatchFixedString ignores case, so typing "my deck" selects an existing "My Deck" and saving
// then asks to overwrite it. Without a match the selection is cleared, which is how a new name is
// recognised. Making an item current can call handleHighlighted, so callers hold mUpdating during
// this call.
void HVOnlineDeckDialog::selectName(const QString& name)
{
    const QList<QListWidgetItem*> found = mDeckList->findItems(name, Qt::MatchFixedString);
    if (found.isEmpty()) {
        mDeckList->clearSelection();
        return;
    }
    mDeckList->setCurrentItem(found.front());
    found.front()->setSelected(true);
}

void HVOnlineDeckDialog::handleHighlighted(const QString& text)
{
    if (mUpdating || !mNameEdit)
        return;
    mUpdating = true;
    mNameEdit->setText(text);
    mUpdating = false;
}

// While the list has the focus its selection is left alone. Without mUpdating, typing "my deck"
// would select "My Deck" and the list would write its own spelling back into the field under the
// user's hands.
void HVOnlineDeckDialog::handleTextChanged(const QString& text)
{
    if (mUpdating)
        return;
    mUpdating = true;
    if (!mDeckList->hasFocus())
        selectName(text);
    mUpdating = false;
}

void HVOnlineDeckDialog::handleOpenClicked()
{
    QListWidgetItem* item = selectedItem();
    if (!item) {
        showMessage(tr("No deck currently selected.\nPlease select a deck to open."));
        return;
    }
    emit onlineDeckSelected(item->text());
    closeDialog();
}

// The double-clicked item is used only as a null check; handleOpenClicked works from the
// selection, which the click has set.
void HVOnlineDeckDialog::handleItemExecuted(QListWidgetItem* item)
{
    if (!item || mSaveMode)
        return;
    handleOpenClicked();
}

// A selected row means overwriting, which needs a confirmation but no limit check, as the number
// of decks stays the same. A new name must pass the limit, then the empty check, then the length.
// With 9 decks one more is accepted and makes 10/10; with 10 it is refused.
void HVOnlineDeckDialog::handleSaveClicked()
{
    if (!mSaveMode)
        return;
    if (QListWidgetItem* item = selectedItem()) {
        if (askConfirmation(tr("This will overwrite the Online Deck:\n%1\nAre you sure you want to overwrite this?")
                                .arg(item->text())) != kConfirmedResult)
            return;
    } else {
        const QString name = mNameEdit->text();
        if (mDeckList->count() >= kMaxDecks) {
            showMessage(tr("You already have 10 Online Decks.\nYou will have to delete one of them before\nyou can "
                           "save a new one."));
            return;
        }
        if (name.isEmpty()) {
            showMessage(tr("Please enter a name to save the deck as."));
            return;
        }
        if (name.size() > kMaxNameLength) {
            showMessage(tr("Please use a shorter name."));
            return;
        }
        mDeckList->addItem(name);
        updateDeckCount(mDeckList->count());
        // Selecting the new row makes it current, and the flag keeps that from writing to the name
        // field.
        mUpdating = true;
        selectName(name);
        mUpdating = false;
        mDeckList->scrollToItem(mDeckList->currentItem());
    }
    // Both branches meet here with the deck's row selected, so the name sent comes from the list
    // in either case.
    QListWidgetItem* chosen = selectedItem();
    if (!chosen)
        return;
    emit onlineDeckSelected(chosen->text());
    closeDialog();
}

void HVOnlineDeckDialog::handleDeleteClicked()
{
    QListWidgetItem* item = selectedItem();
    if (!item) {
        showMessage(tr("No Deck is highlighted, nothing to delete"));
        return;
    }
    // The name is copied because the item is deleted below, after the signal that needs it.
    const QString name = item->text();
    if (askConfirmation(tr("This will delete the currently selected deck:\n\n    %1\n\nAre you sure you want to "
                           "delete this deck?")
                            .arg(name)) != kConfirmedResult)
        return;
    emit deleteDeck(name);
    // takeItem gives up the list's ownership, so the item has to be deleted here.
    delete mDeckList->takeItem(mDeckList->row(item));
    updateDeckCount(mDeckList->count());
    if (mSaveMode) {
        // Taking the row can make the list move to a neighbour, whose name handleHighlighted then
        // writes into the field. Clearing comes after that, and under the flag, so the field ends
        // empty and the list's selection is not touched.
        mUpdating = true;
        mNameEdit->clear();
        mUpdating = false;
    }
}

int HVOnlineDeckDialog::askConfirmation(const QString& text)
{
    auto* dialog = new HVGenericDialog(this, "confirmDialog", Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setUseButtonBar(true);
    dialog->setDialogTitle(tr("Warning"));
    dialog->buildFrame();
    dialog->setupMessage(text, tr("Cancel"), tr("OK"));
    centreOver(dialog);
    return dialog->exec();
}

void HVOnlineDeckDialog::showMessage(const QString& text)
{
    auto* dialog = new HVGenericDialog(this, "messageDialog", Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setUseButtonBar(true);
    dialog->setDialogTitle(tr("Message"));
    dialog->buildFrame();
    dialog->setupOkMessage(text);
    centreOver(dialog);
    dialog->exec();
}

// Uses the size hint because the popup has not been shown and laid out yet, so the text must be
// set before this call. For a dialog at x 100 and 400 wide, a popup of 200 goes to x 200; one of
// 500 starts at x 50, overlapping both sides equally.
void HVOnlineDeckDialog::centreOver(QWidget* popup)
{
    const QSize hint = popup->sizeHint();
    popup->move(x() + (width() - hint.width()) / 2, y() + (height() - hint.height()) / 2);
}

#include "moc_hvonlinedeckdialog.cpp"
