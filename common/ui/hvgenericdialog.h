#pragma once

#include <QString>
#include <QWidget>

// The base of the client's dialogs: a top-level widget with a title, a
// content widget and its buttons. This part holds the plain message box with
// one "OK" button.
class HVGenericDialog : public QWidget
{
    Q_OBJECT

public:
    HVGenericDialog(QWidget* parent, const char* name, Qt::WindowFlags flags);

    void setDialogTitle(const QString& title);
    const QString& dialogTitle() const { return mTitle; }

    // A word-wrapped label with the text, shown as plain text, above one "OK"
    // button that closes the dialog.
    void setupOkMessage(const QString& text);

    // 0 only closes, 1 returns to the first screen, 2 quits.
    void setErrorAction(int action) { mErrorAction = action; }
    int errorAction() const { return mErrorAction; }

private:
    QString mTitle;
    int mErrorAction = 0;
};
