#include "client/widgets/vxvoterdrag.h"

#include "client/widgets/vxvotermimedata.h"

const QString VXVoterDrag::kMimeType = QStringLiteral("application/x-vx-voter");

VXVoterDrag::VXVoterDrag(QWidget* dragSource, const char* name, int voterID) : QDrag(dragSource)
{
    setObjectName(QString::fromLatin1(name));
    auto* data = new VXVoterMimeData(dragSource);
    data->setData(kMimeType, encode(voterID));
    setMimeData(data);
}

QByteArray VXVoterDrag::encode(int voterID)
{
    QByteArray payload = QByteArray::number(voterID);
    payload.append('\0');
    return payload;
}

bool VXVoterDrag::canDecode(const QMimeData* data)
{
    return data && data->hasFormat(kMimeType);
}

bool VXVoterDrag::decodePayload(const QByteArray& payload, int& voterID)
{
    // A payload that is no voter id is refused, not read as voter 0: a
    // broken or foreign drop would otherwise reach the match as a voting
    // order, written to its record, for a voter that does not exist.
    if (payload.isEmpty())
        return false;
    // Every byte but the last, which closes the text.
    const QByteArray digits = payload.left(payload.size() - 1);
    const qsizetype first = digits.startsWith('-') ? 1 : 0;
    if (digits.size() == first)
        return false;
    for (qsizetype i = first; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9')
            return false;
    }
    bool number = false;
    const int value = digits.toInt(&number, 10);
    if (!number)
        return false;
    voterID = value;
    return true;
}

bool VXVoterDrag::decode(const QMimeData* data, int& voterID)
{
    return canDecode(data) && decodePayload(data->data(kMimeType), voterID);
}

QWidget* VXVoterDrag::dragSource(const QMimeData* data)
{
    const auto* voterData = qobject_cast<const VXVoterMimeData*>(data);
    return voterData ? voterData->dragSource() : nullptr;
}

#include "moc_vxvoterdrag.cpp"
