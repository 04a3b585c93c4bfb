#include "common/widgets/hvtableitem.h"

#include "common/kernel/hvtextdocument.h"

#include <QFontMetrics>
#include <QTableWidget>

HVTableItem::HVTableItem() : QTableWidgetItem(UserType + kRtti)
{
    setTextAlignment(Qt::Alignment(mAlignment));
}

void HVTableItem::setAlignment(int alignment)
{
    mAlignment = alignment;
    setTextAlignment(Qt::Alignment(alignment));
}

void HVTableItem::setFixedWidth(int width)
{
    mFixedWidth = width > 0;
    mFixedSize = mFixedWidth ? QSize(width, kFixedHeight) : QSize(-1, -1);
}

void HVTableItem::setCellText(const QString& text)
{
    if (text != this->text())
        setText(text);
}

bool HVTableItem::drawsRichText() const
{
    return mTextFormat == kRichText || (mTextFormat == kAutoText && Qt::mightBeRichText(text()));
}

QVariant HVTableItem::data(int role) const
{
    if (role == Qt::SizeHintRole)
        return mFixedWidth ? mFixedSize : mMeasuredSize;
    return QTableWidgetItem::data(role);
}

void HVTableItem::setData(int role, const QVariant& value)
{
    QTableWidgetItem::setData(role, value);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        measure();
}

void HVTableItem::measure()
{
    const QString shown = text();
    if (shown.isEmpty()) {
        mMeasuredSize = QSize(4, 0);
        return;
    }
    const QFont font = tableWidget() ? tableWidget()->font() : QFont();
    // A rich cell is measured from its new text's own document: the document
    // of the last paint would size it by the text it showed before, and
    // before any paint only by plain metrics of its markup.
    if (drawsRichText()) {
        HVTextDocument document;
        document.setDefaultFont(font);
        document.setHtml(shown);
        mMeasuredSize = QSize(qCeil(document.idealWidth()) + 4, qCeil(document.size().height()));
        return;
    }
    const QRect bounds = QFontMetrics(font).boundingRect(QRect(0, 0, 10000, 2000), mAlignment, shown);
    mMeasuredSize = QSize(bounds.width() + 4, bounds.height());
}
