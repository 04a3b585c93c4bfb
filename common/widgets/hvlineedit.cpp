/*
 * Adds a line history and a font that follows the settings to a one-line edit. Arrow keys become
 * signals, which the constructor connects to the history slots; a text change keeps a copy of the
 * line, and Return files that copy. mHistoryPos runs from 0 to mHistory.size(), the latter being
 * the empty line past the newest entry.
 */
#include "common/widgets/hvlineedit.h"

#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsettingsobserver.h"
#include "common/kernel/hvstyle.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

HVLineEdit::HVLineEdit(QWidget* parent, const char* name) : QLineEdit(parent)
{
    if (name)
        setObjectName(name);
    connect(this, &HVLineEdit::upArrowPressed, this, &HVLineEdit::handleUpArrow);
    connect(this, &HVLineEdit::downArrowPressed, this, &HVLineEdit::handleDownArrow);
    connect(this, &QLineEdit::textChanged, this, &HVLineEdit::handleTextChanged);
    connect(this, &QLineEdit::returnPressed, this, &HVLineEdit::handleReturnPressed);
    connect(HVSettingsObserver::instance(), &HVSettingsObserver::changeFont, this, &HVLineEdit::changeFont);
}

void HVLineEdit::applyFontSize()
{
    changeFont(HVSettings::instance()->readAccountNumEntry(mFontSizeKey, mDefaultFontSize));
    if (HVStyle* style = HVStyle::instance())
        style->applyPalette(this);
}

void HVLineEdit::changeFont(int pointSize)
{
    QFont changed = font();
    changed.setPointSize(pointSize);
    setFont(changed);
}

void HVLineEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Up and Down are consumed even with the history off, so they never reach QLineEdit.
    event->accept();
    if (!mHistoryEnabled)
        return;
    if (key == Qt::Key_Up)
        emit upArrowPressed();
    else
        emit downArrowPressed();
}

void HVLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void HVLineEdit::handleUpArrow()
{
    if (!mHistoryEnabled || mHistoryPos == 0)
        return;
    --mHistoryPos;
    setText(mHistory[mHistoryPos]);
}

void HVLineEdit::handleDownArrow()
{
    if (!mHistoryEnabled)
        return;
    if (mHistoryPos < mHistory.size())
        ++mHistoryPos;
    // With 3 entries, Down at position 2 moves to 3 and empties the line; further presses stay
    // there.
    setText(mHistoryPos < mHistory.size() ? mHistory[mHistoryPos] : QString(""));
}

void HVLineEdit::handleTextChanged(const QString& text)
{
    if (mHistoryEnabled)
        mCurrentText = QString(text.constData(), text.size());
}

void HVLineEdit::handleReturnPressed()
{
    if (!mHistoryEnabled)
        return;
    // Only a line entered at the end of a full history drops the oldest; one
    // entered while walking it makes the history longer.
    const bool atEndOfFullHistory = mHistoryPos >= kHistoryLength;
    // setText() emits textChanged, so a recalled line is in mCurrentText as well and is filed
    // again when entered.
    mHistory.append(mCurrentText);
    mCurrentText.clear();
    // From position 12 of 12 the append gives 13 entries and this brings them back to 12.
    if (atEndOfFullHistory)
        mHistory.removeFirst();
    mHistoryPos = mHistory.size();
}

#include "moc_hvlineedit.cpp"
