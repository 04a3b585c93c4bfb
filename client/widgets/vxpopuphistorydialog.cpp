/*
 * Lists the popups a match has stored and shows the chosen one in full. Building the frame creates
 * the list and the text, spacer and picture labels, connects the list, and only then fills it from
 * the game's info box messages. Each popup becomes a row that carries its whole text and picture
 * name, so showing a row never goes back to the game. Filling ends by making the first popup
 * current, which runs the same slot as a user's choice.
 */
#include "client/widgets/vxpopuphistorydialog.h"

#include "client/widgets/vxchoiceframes.h"
#include "client/widgets/vxpopuplistviewitem.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvtextflags.h"
#include "common/messages/message.h"
#include "common/messages/messagedb.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlistview.h"
#include "rules/game/vxgame.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kListWidth = 340;
constexpr int kPageWidth = 475;
constexpr int kPageMinimumHeight = 475;
constexpr int kScrollHeight = 480;
constexpr int kPopupTextWidth = 460;
constexpr int kSpacerWidth = 104;
constexpr int kPopupPictureSide = 96;
constexpr int kPopupTextKey = 3;
constexpr int kPopupPictureKey = 5;
const QColor kRowText("#f7f9db");

// Null stands both for a key that is not there and for an entry that holds no value, so callers
// need one check. The pointer is borrowed from the map.
const ValueData* popupEntry(const IntValueMap& popup, int key)
{
    const auto found = popup.find(key);
    return found == popup.end() ? nullptr : found->second.get();
}

// A popup's text: a string, the text of a message id or of a message.
QString popupText(const IntValueMap& popup)
{
    const ValueData* entry = popupEntry(popup, kPopupTextKey);
    if (!entry)
        return QString();
    if (entry->isIntegerValue())
        return QString::fromStdString(MessageDB::instance().getMessage(entry->getValueAsInteger()));
    if (entry->isMessageValue())
        return QString::fromStdString(entry->getValueAsMessage().getText());
    return entry->isStringValue() ? QString::fromStdString(entry->getValueAsString()) : QString();
}

// An empty name means no picture, which is also the answer for an entry that is not a string.
QString popupPicture(const IntValueMap& popup)
{
    const ValueData* entry = popupEntry(popup, kPopupPictureKey);
    return entry && entry->isStringValue() ? QString::fromStdString(entry->getValueAsString()) : QString();
}

// The start of the text without its opening and closing tags, and "...".
QString popupRowText(const QString& text)
{
    static const QRegularExpression kOpeningTag(QStringLiteral("<\\w+>"));
    static const QRegularExpression kClosingTag(QStringLiteral("</\\w+>"));
    // The cut comes before the tags are removed, so tags count towards the 60 characters and the
    // row may show fewer. The dots follow even a short text: "<b>Hello</b>" becomes "Hello...".
    QString row = text.left(VXPopupHistoryDialog::kRowTextLength);
    row.remove(kOpeningTag);
    row.remove(kClosingTag);
    return row + QStringLiteral("...");
}

void colourRow(HVListViewItem* item)
{
    item->setTextColor(kRowText);
    item->setBackgroundColor(Qt::black);
}

} // namespace

VXPopupHistoryDialog::VXPopupHistoryDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    // The dialog deletes itself when it closes, so a plain pointer to it must not be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

// The game has to be set before this call, because the list is filled at its end.
void VXPopupHistoryDialog::buildFrame()
{
    setDialogTitle(tr("Scenario History"));
    setUseButtonBar(true);
    HVGenericDialog::buildFrame();
    enableCloseButton();

    auto* content = new QWidget(this);
    applyDialogBackground(content, this);
    auto* box = new QHBoxLayout(content);
    box->setContentsMargins(10, 10, 10, 10);
    box->setSpacing(5);

    mHistoryList = new HVListView(content, "historyList");
    mHistoryList->hideHeader();
    mHistoryList->setFixedWidth(kListWidth);
    QPalette colours = mHistoryList->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, kRowText);
    mHistoryList->setPalette(colours);
    mHistoryList->setColumnCount(1);
    mHistoryList->setHeaderLabels({QString()});
    mHistoryList->header()->setStretchLastSection(true);
    // Groups stay in the order of the history.
    mHistoryList->setSortingEnabled(false);
    mHistoryList->setWordWrap(true);
    // Connected before the list is filled, so that the row made current there also fills the right
    // side.
    connect(mHistoryList, &QTreeWidget::currentItemChanged, this, &VXPopupHistoryDialog::handleItemClicked);
    box->addWidget(mHistoryList, 0);

    auto* scroll = new QScrollArea(content);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedSize(kPageWidth, kScrollHeight);
    scroll->setWidgetResizable(true);
    // The page starts without a parent; setWidget below hands it to the scroll area, which then
    // owns it.
    auto* page = new QWidget;
    applyDialogBackground(page, this);
    page->setFixedWidth(kPageWidth);
    page->setMinimumHeight(kPageMinimumHeight);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(5, 5, 5, 5);
    mTextLabel = new HVLabel(page, "textLabel");
    mTextLabel->setMaximumWidth(kPopupTextWidth);
    mTextLabel->setUseTextEngine(true);
    mTextLabel->setFontFace(1);
    mTextLabel->setFontSize(11);
    mTextLabel->setTextColor(Qt::black);
    mTextLabel->setTextAlignment(kTextAlignLeft | kTextAlignTop | kTextWordBreak);
    mTextLabel->setWordWrap(true);
    mTextLabel->setLinksEnabled(true);
    pageLayout->addWidget(mTextLabel, 1, Qt::AlignLeft | Qt::AlignTop);
    connectLabelLinks(mTextLabel);
    scroll->setWidget(page);
    box->addWidget(scroll, 1);

    // Spacer and picture take turns at the right edge: exactly one of them is meant to be visible,
    // so the text keeps about the same place with or without a picture.
    mSpacerLabel = new HVLabel(content, "spacerLabel");
    mSpacerLabel->setFixedWidth(kSpacerWidth);
    box->addWidget(mSpacerLabel);

    mPictureLabel = makeFramedPicture(content, "pixmapLabel");
    applyChoiceFramePalette(mPictureLabel);
    box->addWidget(mPictureLabel, 0, Qt::AlignTop);
    mPictureLabel->hide();

    setupOneButton(content, tr("Close"));
    // The signal is overloaded, and qOverload picks the form without arguments.
    connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &HVGenericDialog::closeDialog);
    // This has to come last: making the first row current writes to the three labels created
    // above.
    fillHistory();
}

// Starts from an empty list, so a repeated call does not double the groups. Without a game, or
// with a history that is not a map, the list stays empty.
void VXPopupHistoryDialog::fillHistory()
{
    mHistoryList->clear();
    const ValueData* history = mGame ? &mGame->getInfoBoxMessages() : nullptr;
    if (!history || !history->isIntValueMapValue())
        return;
    for (const auto& [key, popups] : history->getValueAsIntValueMap()) {
        auto* group = new HVListViewItem(mHistoryList);
        // Key -2 gives "Prologue"; any other key is used as the turn number, so 3 gives "Turn 3".
        group->setText(0, key == kPrologueKey ? tr("Prologue") : tr("Turn %1").arg(key));
        if (popups && popups->isValueDataListValue()) {
            for (const std::unique_ptr<ValueData>& popup : popups->getValueAsValueDataList()) {
                // Entries that are null or not maps are passed over; the group itself stays even
                // if no popup is left in it.
                if (!popup || !popup->isIntValueMapValue())
                    continue;
                const IntValueMap& fields = popup->getValueAsIntValueMap();
                auto* item = new VXPopupListViewItem(group);
                item->setFullText(popupText(fields));
                item->setPictureName(popupPicture(fields));
                item->setText(0, popupRowText(item->getFullText()));
                colourRow(item);
            }
        }
        group->setExpanded(true);
        // Only popups can be selected; the group is a heading.
        group->setFlags(group->flags() & ~Qt::ItemIsSelectable);
        colourRow(group);
    }
    // Only the first group is looked at: if it has no popups, no row is made current here and the
    // right side stays without text.
    QTreeWidgetItem* first = mHistoryList->topLevelItem(0);
    if (first && first->childCount() > 0)
        mHistoryList->setCurrentItem(first->child(0));
}

void VXPopupHistoryDialog::handleItemClicked(QTreeWidgetItem* item)
{
    // The type check makes the cast below valid: popup rows have the type UserType + 20004, that
    // is 21004. For a group, or for null, the slot returns early and the popup shown before stays.
    if (!item || item->type() != QTreeWidgetItem::UserType + VXPopupListViewItem::kRtti)
        return;
    const auto* popup = static_cast<const VXPopupListViewItem*>(item);
    mTextLabel->setText(popup->getFullText());
    const QString& name = popup->getPictureName();
    // The picture label changes its pixmap only for a popup that has a picture; otherwise it is
    // hidden, and the old pixmap does not show.
    const bool shown = !name.isEmpty();
    if (shown)
        mPictureLabel->setPixmap(scaledCardPicture(name, kPopupPictureSide));
    mPictureLabel->setVisible(shown);
    mSpacerLabel->setVisible(!shown);
}

#include "moc_vxpopuphistorydialog.cpp"
