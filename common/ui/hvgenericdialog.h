#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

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
    // The frame: a title row with the close button (hidden until enabled)
    // above the content. Once only.
    virtual void buildFrame();
    void enableCloseButton(bool enable);
    // The content widget under the title row, above one "OK" button that
    // closes the dialog; builds the frame when it is missing.
    void setupOkDialog(QWidget* content);

    // 0 only closes, 1 returns to the first screen, 2 quits.
    void setErrorAction(int action) { mErrorAction = action; }
    int errorAction() const { return mErrorAction; }

private:
    // One "OK" button that closes the dialog, centred at the layout's end.
    QPushButton* addOkButton(QVBoxLayout* layout);

    QVBoxLayout* mFrameLayout = nullptr;
    QPushButton* mCloseButton = nullptr;
    QString mTitle;
    int mErrorAction = 0;
};
