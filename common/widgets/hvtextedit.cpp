/*
 * A QTextEdit that keeps two records of its content: the document Qt shows, and mLines with the
 * text given to setText and append. Whatever changes the document raises textChanged, and
 * handleTextChanged then cuts what goes over the cap. insert and setText cut beforehand, while
 * append relies on that later cut. Text put in by insert or typed by the user does not reach
 * mLines.
 */
#include "common/widgets/hvtextedit.h"

#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextdocument.h"
#include "common/ui/hvtextstylesheet.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>

#include <algorithm>

HVTextEdit::HVTextEdit(QWidget* parent, const char* name) : QTextEdit(parent)
{
    if (name)
        setObjectName(name);
    // Comes before the undo switch, which Qt keeps in the document: the other way round, undo
    // would be off only in the document replaced here.
    setDocument(new HVTextDocument(this));
    setUndoRedoEnabled(false);
    if (HVStyle* style = HVStyle::instance())
        style->applyPalette(this);
    connect(this, &QTextEdit::textChanged, this, &HVTextEdit::handleTextChanged);
}

void HVTextEdit::replayLines(const QStringList& lines)
{
    for (const QString& line : lines)
        append(line);
    update();
}

void HVTextEdit::insert(const QString& text, bool indent, bool checkNewLine, bool removeSelected)
{
    QTextCursor cursor = textCursor();
    if (!removeSelected)
        cursor.clearSelection();
    QString inserted = text;
    if (mLimitLength) {
        // A selection left in the cursor is replaced, so its length counts as room: with a cap of
        // 100, 95 characters and 10 of them selected, 15 may go in, but only 5 once the selection
        // is cleared.
        const int room = mMaxLength - int(toPlainText().size()) + int(cursor.selectedText().size());
        if (room <= 0)
            return;
        inserted = inserted.left(room);
    }
    cursor.insertText(inserted);
    setTextCursor(cursor);
}

void HVTextEdit::setText(const QString& text, const QString& context)
{
    mLines = QStringList{text};
    const bool cut = mLimitLength && text.size() > mMaxLength;
    QTextEdit::setText(cut ? text.left(mMaxLength) : text);
    if (cut)
        mLines = QStringList{text.left(mMaxLength)};
}

void HVTextEdit::setMarkupSheet(const HVTextStyleSheet* sheet)
{
    // Only the pointer is kept, and append uses it later, so the sheet must live as long as it is
    // set here.
    mMarkupSheet = sheet;
    document()->setDefaultStyleSheet(sheet ? sheet->css() : QString());
}

void HVTextEdit::append(const QString& text)
{
    mLines.append(text);
    QTextEdit::append(mMarkupSheet ? mMarkupSheet->toHtml(text) : text);
}

void HVTextEdit::clear()
{
    mLines.clear();
    QTextEdit::clear();
}

void HVTextEdit::handleTextChanged()
{
    if (!mLimitLength)
        return;
    const QString text = toPlainText();
    if (text.size() <= mMaxLength)
        return;
    // The cursor stays where the user typed, at most at the cut text's end:
    // the text set anew puts it at the start, where the next keys typed would
    // go in and push the text's end out.
    const int position = std::min(int(textCursor().position()), mMaxLength);
    // This raises textChanged again and so re-enters the method; the text fits by then, and the
    // inner call returns at the size check.
    QTextEdit::setPlainText(text.left(mMaxLength));
    QTextCursor cursor = textCursor();
    cursor.setPosition(position);
    setTextCursor(cursor);
}

void HVTextEdit::insertFromMimeData(const QMimeData* source)
{
    // Only plain text is taken, and it goes through insert so that the cap holds.
    if (source->hasText())
        insert(source->text(), false, true, true);
}

void HVTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    const QString target = anchorAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && !target.isEmpty())
        emit linkClicked(target);
}

#include "moc_hvtextedit.cpp"
