/*
 * Trims the chat as text arrives and decides where the scroll bar ends up afterwards. append
 * either removes the first paragraph at once or, while the slider is held, adds to
 * mPendingRemoves, which processPendingRemoves works off from mRemoveTimer. mFollowsEnd is set by
 * the scroll bar's own signals and read by the range handler and append. The settings observer
 * reaches changeFont and changeBuffer once initialize has connected them.
 */
#include "common/widgets/hvchattext.h"

#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsettingsobserver.h"
#include "common/kernel/hvstyle.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvpopupmenu.h"

#include <QContextMenuEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>

namespace {

constexpr int kRemoveRetryMs = 100;
const char* const kBufferKey = "/buffer/size";

// The id is both the menu item's id and the value handed to changeFontBuffer. Font sizes (8 to 16)
// and buffer sizes (50 to 6000) do not overlap, so one id lookup can serve both groups.
struct ChatMenuEntry {
    const char* text;
    int id;
};

constexpr ChatMenuEntry kChatFontEntries[] = {
    {QT_TRANSLATE_NOOP("HVChatText", "Font Size 8"), 8},   {QT_TRANSLATE_NOOP("HVChatText", "Font Size 9"), 9},
    {QT_TRANSLATE_NOOP("HVChatText", "Font Size 10"), 10}, {QT_TRANSLATE_NOOP("HVChatText", "Font Size 12"), 12},
    {QT_TRANSLATE_NOOP("HVChatText", "Font Size 14"), 14}, {QT_TRANSLATE_NOOP("HVChatText", "Font Size 16"), 16},
};

constexpr ChatMenuEntry kChatBufferEntries[] = {
    {QT_TRANSLATE_NOOP("HVChatText", "Buffer size: 50"), 50},
    {QT_TRANSLATE_NOOP("HVChatText", "Buffer size: 100"), 100},
    {QT_TRANSLATE_NOOP("HVChatText", "Buffer size: 250"), 250},
    {QT_TRANSLATE_NOOP("HVChatText", "Buffer size: 500"), 500},
    {QT_TRANSLATE_NOOP("HVChatText", "Buffer size: 1000"), 1000},
    {QT_TRANSLATE_NOOP("HVChatText", "Buffer size: 2000"), 2000},
    {QT_TRANSLATE_NOOP("HVChatText", "Buffer size: 4000"), 4000},
    {QT_TRANSLATE_NOOP("HVChatText", "Buffer size: 6000"), 6000},
};

} // namespace

HVChatText::HVChatText(QWidget* parent, const char* name) : HVTextEdit(parent, name)
{
    // One shot per start: processPendingRemoves starts the timer again itself for as long as the
    // slider is held.
    mRemoveTimer.setSingleShot(true);
    mRemoveTimer.setInterval(kRemoveRetryMs);
    connect(&mRemoveTimer, &QTimer::timeout, this, &HVChatText::processPendingRemoves);
    // A text edit follows its end only on an append made while it stands
    // there: text laid out anew, a larger font or a view made smaller
    // (the game's log pane once the board has its size) left the bar where
    // it was, at the top, and the newest lines out of sight until the
    // player scrolled to them.
    QScrollBar* bar = verticalScrollBar();
    // Growing text changes the range but not the value, so this flag survives it: at value 400 of
    // 400, a new maximum of 420 still finds the flag true, and the range handler below moves the
    // bar to 420.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { mFollowsEnd = value >= bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (mFollowsEnd && mPendingRemoves == 0)
            bar->setValue(maximum);
    });
}

int HVChatText::paragraphCount() const
{
    // An empty QTextDocument still has one block, so blockCount() alone would report 1.
    return document()->isEmpty() ? 0 : document()->blockCount();
}

void HVChatText::initialize()
{
    HVSettingsObserver* observer = HVSettingsObserver::instance();
    connect(observer, &HVSettingsObserver::changeFont, this, &HVChatText::changeFont);
    connect(observer, &HVSettingsObserver::changeBuffer, this, &HVChatText::changeBuffer);
    HVSettings* settings = HVSettings::instance();
    changeFont(settings->readAccountNumEntry(mFontSizeKey, mDefaultFontSize));
    // Assigned directly, so nothing is trimmed here; append is what compares the count with the
    // limit.
    mMaxParagraphs = settings->readAccountNumEntry(kBufferKey, 1000);
    setAcceptRichText(true);
    setMarkupSheet(&HVMainWindow::allTextStyleSheet());
    if (HVStyle* style = HVStyle::instance())
        style->applyPalette(this);
}

void HVChatText::append(const QString& text)
{
    // Taken before the removal below, whose bar movements run the valueChanged handler and can
    // clear mFollowsEnd.
    const bool followed = mFollowsEnd;
    // Counted before the new text is added: with a limit of 50, a view holding 50 paragraphs is
    // left alone and one holding 51 is trimmed.
    const bool trimmed = mMaxParagraphs < paragraphCount();
    if (trimmed) {
        setUpdatesEnabled(false);
        if (verticalScrollBar()->isSliderDown()) {
            ++mPendingRemoves;
            // Starting a running timer restarts it, so the wait counts from the latest append.
            mRemoveTimer.start();
        } else {
            removeFirstParagraph();
        }
        setUpdatesEnabled(true);
    }
    QScrollBar* bar = verticalScrollBar();
    // Read after any removal above, so it already includes the shift made by removeFirstParagraph.
    const int held = bar->value();
    HVTextEdit::append(text);
    // The view follows the end when it stood there (a removal above may
    // have left the bar a pixel short of it); while removals wait the bar
    // stays where the player holds it.
    if (mPendingRemoves > 0)
        bar->setValue(held);
    else if (followed)
        bar->setValue(bar->maximum());
    if (trimmed)
        viewport()->update();
}

// Deletes the first block and moves the bar by the height lost, so the text in view keeps its
// place. At position 300, a document shrinking from 900 to 880 gives 300 + (880 - 900) = 280. A
// negative result is bounded by the bar's minimum.
void HVChatText::removeFirstParagraph()
{
    QScrollBar* bar = verticalScrollBar();
    const int oldPosition = bar->value();
    const double oldHeight = document()->size().height();
    QTextCursor cursor(document()->firstBlock());
    // Reaching the start of the next block takes the separator into the selection, so the block
    // itself disappears and not just its text.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    // With a single block there is no next one and the cursor has not moved; selecting to the
    // block's end empties it instead.
    if (cursor.position() == cursor.anchor())
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    const double newHeight = document()->size().height();
    bar->setValue(oldPosition + int(newHeight - oldHeight));
    horizontalScrollBar()->setValue(0);
    // mLines gives up one entry per removed block. removeFirst() requires a list that is not
    // empty.
    if (!mLines.isEmpty())
        mLines.removeFirst();
}

void HVChatText::processPendingRemoves()
{
    if (mPendingRemoves == 0)
        return;
    if (verticalScrollBar()->isSliderDown()) {
        mRemoveTimer.start();
        return;
    }
    setUpdatesEnabled(false);
    // The count drops only after each removal, so it is still above zero while the last one
    // changes the range. That keeps the range handler from pulling the view to its end in the
    // middle of the loop.
    for (; mPendingRemoves > 0; --mPendingRemoves)
        removeFirstParagraph();
    setUpdatesEnabled(true);
    viewport()->update();
}

void HVChatText::changeFontBuffer(int value, int kind)
{
    HVSettings* settings = HVSettings::instance();
    // A kind without a case, such as the 0 of the "Echo" entry, does nothing. Clearing ignores the
    // value.
    switch (kind) {
    case kFontKind:
        settings->setFontSize(mFontSizeKey, value);
        HVSettings::syncInstance();
        break;
    case kBufferKind:
        settings->setBufferSize(value);
        HVSettings::syncInstance();
        break;
    case kClearKind:
        clear();
        break;
    default:
        break;
    }
}

void HVChatText::changeFont(int size)
{
    // QFont accepts only point sizes above zero, so such a stored value leaves the font as it is.
    if (size <= 0)
        return;
    QFont shown = font();
    shown.setPointSize(size);
    setFont(shown);
    viewport()->update();
}

void HVChatText::changeBuffer(int count)
{
    mMaxParagraphs = count;
}

HVPopupMenu* HVChatText::createPopupMenu(QWidget* parent)
{
    auto* menu = new HVPopupMenu(parent, "userListPopup");
    for (const ChatMenuEntry& entry : kChatFontEntries)
        menu->insertItem(tr(entry.text), entry.id, true, kFontKind);
    menu->insertItem(tr("Echo"), 0, false, 0);
    menu->setItemEnabled(0, false);
    for (const ChatMenuEntry& entry : kChatBufferEntries)
        menu->insertItem(tr(entry.text), entry.id, true, kBufferKind);
    menu->insertItem(tr("Clear Buffer"), 1, false, kClearKind);
    // Ids 0 and 1 belong to "Echo" and "Clear Buffer" and must not be checked. A size that is not
    // listed, such as 11, checks nothing.
    for (int id : {font().pointSize(), mMaxParagraphs}) {
        if (menu->indexOf(id) >= 0 && id > 1)
            menu->setItemChecked(id, true);
    }
    connect(menu, &HVPopupMenu::activatedWithParameter, this, &HVChatText::changeFontBuffer);
    return menu;
}

void HVChatText::contextMenuEvent(QContextMenuEvent* event)
{
    // exec() returns once the menu has closed, and the pointer then deletes the menu; left to its
    // parent alone, one menu per right click would pile up.
    std::unique_ptr<HVPopupMenu> menu(createPopupMenu(this));
    menu->exec(event->globalPos());
}

#include "moc_hvchattext.cpp"
