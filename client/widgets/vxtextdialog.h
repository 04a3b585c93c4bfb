#pragma once

#include "common/ui/hvgenericdialog.h"

#include <QPointer>
#include <QStringList>

class VXGameDataSource;

// A short message of a running match: a text beside a card picture, with up
// to three buttons. A button closes it, as does the board's data source by
// the dialog's id; nothing goes to the match.
class VXTextDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    static constexpr int kTextWidth = 300;
    static constexpr int kPictureSide = 96;

    VXTextDialog(QWidget* parent, const char* name);

    // The data source whose closeTextDialog closes the dialog of its id.
    void setDataSource(VXGameDataSource* dataSource);
    // The content: the text, the picture and one button per label, at most
    // three; the names of the buttons are for the log.
    void setup(const QString& text, const QString& pictureName, const QStringList& labels,
               const QStringList& names);

public slots:
    // The button's number, counted from 1.
    void handleClickedWithButtonID(int button);
    void handleCloseTextDialog(int dialogID);

private:
    QPointer<VXGameDataSource> mDataSource;
    QStringList mButtonNames;
};
