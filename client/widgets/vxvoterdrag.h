#pragma once

#include <QByteArray>
#include <QDrag>
#include <QString>

class QMimeData;
class QWidget;

// The drag of one voter from one category's voter list to another. Its data
// is the voter's id in decimal ASCII followed by one zero byte, under the
// type "application/x-vx-voter", and names the widget it was dragged from.
class VXVoterDrag : public QDrag
{
    Q_OBJECT

public:
    static const QString kMimeType;

    VXVoterDrag(QWidget* dragSource, const char* name, int voterID);

    static QByteArray encode(int voterID);
    static bool canDecode(const QMimeData* data);
    // False when the data carries no voter: no payload of the type, or one
    // whose text before the closing zero byte is not a decimal number.
    static bool decode(const QMimeData* data, int& voterID);
    static bool decodePayload(const QByteArray& payload, int& voterID);
    // The widget a voter drag of this client started from; null for data
    // that no voter drag of this client made, or whose source is gone.
    static QWidget* dragSource(const QMimeData* data);
};
