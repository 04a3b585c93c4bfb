/*
 * Paints a table's cells and carries values between cells and their editors. An edit runs through
 * createEditor, which picks the widget by the cell's editor type, setEditorData, which loads the
 * shown text, and setModelData, which stores the result and reports it through the table's
 * cellValueChanged. Alignment, text format and editor type come from the HVTableItem found by
 * cellAt. Cells of another item type, or without an item, are handled by fallbacks.
 */
#include "common/widgets/hvtabledelegate.h"

#include "common/kernel/hvdatasource.h"
#include "common/kernel/hvtextdocument.h"
#include "common/widgets/hvcombobox.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvtableitem.h"

#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QValidator>

namespace {

// The rich document of a cell, aligned as the cell and kept on one line
// unless the alignment breaks words.
QString wrappedRichText(const QString& text, int alignment)
{
    // Right is tested before centre, and left needs no markup. With AlignRight and no
    // TextWordWrap, "a" becomes <nobr><div align="right">a</div></nobr>.
    QString wrapped = text;
    if (alignment & Qt::AlignRight)
        wrapped = "<div align=\"right\">" + wrapped + "</div>";
    else if (alignment & Qt::AlignHCenter)
        wrapped = "<div align=\"center\">" + wrapped + "</div>";
    if (!(alignment & Qt::TextWordWrap))
        wrapped = "<nobr>" + wrapped + "</nobr>";
    return wrapped;
}

} // namespace

HVTableDelegate::HVTableDelegate(HVTable* table) : QStyledItemDelegate(table), mTable(table) {}

// Gives null for a cell without an item and for a plain QTableWidgetItem, so callers must check.
// The cast rests on the type number that HVTableItem's constructor passes on, UserType + 10101.
HVTableItem* HVTableDelegate::cellAt(const QModelIndex& index) const
{
    QTableWidgetItem* cell = mTable->item(index.row(), index.column());
    return cell && cell->type() == QTableWidgetItem::UserType + HVTableItem::kRtti ? static_cast<HVTableItem*>(cell)
                                                                                  : nullptr;
}

void HVTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    // Filled before the test for empty text, so that an empty cell still shows its selection.
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    const HVTableItem* cell = cellAt(index);
    const int alignment = cell ? cell->alignment() : index.data(Qt::TextAlignmentRole).toInt();
    const QColor colour = selected ? palette.highlightedText().color() : palette.text().color();
    // Clip, font, pen and translation all change below; the view goes on using the same painter
    // for other cells, so restore() has to be reached on both branches.
    painter->save();
    painter->setClipRect(option.rect);
    if (cell && cell->drawsRichText()) {
        HVTextDocument document;
        document.setDefaultFont(option.font);
        document.setHtml(wrappedRichText(text, alignment));
        // The 4 pixels are the 2 pixel inset on both sides: in a cell 100 pixels wide the document
        // gets 96 and starts at 2. Right and centred text is aligned within this width.
        document.setTextWidth(option.rect.width() - 4);
        QAbstractTextDocumentLayout::PaintContext context;
        // The document layout takes its text colour from this palette and not from the painter's
        // pen, so the selection colour has to be put in here.
        context.palette = palette;
        context.palette.setColor(QPalette::Text, colour);
        painter->translate(option.rect.topLeft() + QPoint(2, 0));
        document.documentLayout()->draw(painter, context);
    } else {
        painter->setFont(option.font);
        painter->setPen(colour);
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), alignment, text);
    }
    painter->restore();
}

QWidget* HVTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const HVTableItem* cell = cellAt(index);
    // A cell that is no HVTableItem has no editor type and gets a line edit.
    const int editorType = cell ? cell->editorType() : HVTable::kLineEditor;
    // With a null editor the view opens none, and the cell stays as it is.
    if (editorType == HVTable::kNoEditor)
        return nullptr;
    if (editorType == HVTable::kSpinEditor) {
        auto* spin = new QSpinBox(parent);
        spin->setRange(0, kMaximumSpinValue);
        spin->setSingleStep(1);
        return spin;
    }
    if (editorType == HVTable::kComboEditor) {
        auto* combo = new HVComboBox(parent, "cellEditor");
        combo->setEditable(false);
        // The table may have no container, or the container no data source; the combo box is then
        // left unfilled.
        HVTableContainer* container = mTable->container();
        if (HVDataSource* dataSource = container ? container->dataSource() : nullptr)
            dataSource->setupCellEditor(combo, index.row(), index.column(), true);
        return combo;
    }
    return new QLineEdit(parent);
}

void HVTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // Text that is no number loads as 0, and the spin box's range limits the rest: "12000" becomes
    // 9999. A combo box matches no branch here and keeps what the data source set up in
    // createEditor.
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(text.toInt());
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
    else if (!qobject_cast<HVComboBox*>(editor))
        QStyledItemDelegate::setEditorData(editor, index);
}

void HVTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const int row = index.row();
    const int column = index.column();
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // The cell's text is stored before the signal goes out, so a slot that reads the cell
        // finds the new text. The other editors keep this order too.
        model->setData(index, spin->text());
        mTable->emitCellValueChanged(row, column, spin->value());
    } else if (auto* combo = qobject_cast<HVComboBox*>(editor)) {
        model->setData(index, combo->currentText());
        // The cell shows the entry's text, while listeners receive the entry's integer value.
        mTable->emitCellValueChanged(row, column, combo->currentValue());
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        QString text = line->text();
        // fixup() changes the text in place, so the cell and the signal both get the corrected
        // form.
        if (const QValidator* validator = line->validator())
            validator->fixup(text);
        model->setData(index, text);
        mTable->emitCellValueChanged(row, column, text);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

#include "moc_hvtabledelegate.cpp"
