#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringList>

// The one-line entry of the client: it keeps the last 12 lines entered with
// Return and walks them with the arrow keys, shows no context menu, and
// follows the user's font size.
class HVLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int kHistoryLength = 12;

    HVLineEdit(QWidget* parent, const char* name);

    // The stored font size, then the style's palette; run once after
    // building the edit.
    void applyFontSize();
    void setFontSizeKey(const QString& key) { mFontSizeKey = key; }
    void setDefaultFontSize(int size) { mDefaultFontSize = size; }
    void setHistoryEnabled(bool enabled) { mHistoryEnabled = enabled; }
    bool historyEnabled() const { return mHistoryEnabled; }
    const QStringList& history() const { return mHistory; }

public slots:
    void handleUpArrow();
    void handleDownArrow();
    void handleTextChanged(const QString& text);
    void handleReturnPressed();
    void changeFont(int pointSize);

signals:
    void upArrowPressed();
    void downArrowPressed();
    void fkeyPressed(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QStringList mHistory;
    int mHistoryPos = 0;
    QString mCurrentText;
    QString mFontSizeKey = "/font/size";
    int mDefaultFontSize = 10;
    bool mHistoryEnabled = true;
};
