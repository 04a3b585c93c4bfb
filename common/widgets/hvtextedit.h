#pragma once

#include <QString>
#include <QStringList>
#include <QTextEdit>

class HVTextStyleSheet;

// The read-mostly text area of the client: no undo, the paragraphs appended
// since the last clear or set remembered, an optional cap on the length of
// its text, and clicks on links reported. Its append, insert, setText and
// clear are its own (a caller through QTextEdit bypasses them).
class HVTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    HVTextEdit(QWidget* parent, const char* name);

    void setMaxLength(int length) { mMaxLength = length; }
    int maxLength() const { return mMaxLength; }
    void setLimitLength(bool limit) { mLimitLength = limit; }
    bool limitLength() const { return mLimitLength; }
    void setTrimLines(bool trim) { mTrimLines = trim; }
    bool trimLines() const { return mTrimLines; }
    const QStringList& lines() const { return mLines; }
    // The sheet that turns the markup of appended lines into rich text
    // (custom tags styled, hidden ones dropped); none appends them as given.
    void setMarkupSheet(const HVTextStyleSheet* sheet);
    // Appends each line again (so they are remembered again) and repaints.
    void replayLines(const QStringList& lines);

public slots:
    // At the cursor; with the cap on only what still fits, nothing when no
    // room is left.
    void insert(const QString& text, bool indent = false, bool checkNewLine = false, bool removeSelected = false);
    // The text alone is remembered; with the cap on, only its first part
    // that fits.
    void setText(const QString& text, const QString& context = QString());
    virtual void append(const QString& text);
    void clear();
    void handleTextChanged();

signals:
    void linkClicked(const QString& target);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    QStringList mLines;

private:
    int mMaxLength = 0;
    bool mLimitLength = false;
    bool mTrimLines = false;
    const HVTextStyleSheet* mMarkupSheet = nullptr;
};
