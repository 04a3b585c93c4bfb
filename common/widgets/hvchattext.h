#pragma once

#include "common/widgets/hvtextedit.h"

#include <QTimer>

class HVPopupMenu;

// The read-only conversation view of a chat: it keeps at most its buffer's
// number of paragraphs, dropping the oldest one per append, and follows the
// user's font-size and buffer preferences, which its context menu changes
// for every chat view at once. While the user holds the scroll bar the
// removals wait, so the text under the pointer does not move. The view
// follows its newest line, also when it grows taller than the view or the
// view shrinks, until the user scrolls back; scrolled to the end again, it
// follows once more.
class HVChatText : public HVTextEdit
{
    Q_OBJECT

public:
    // What a menu entry's parameter asks of changeFontBuffer.
    static constexpr int kFontKind = 1;
    static constexpr int kBufferKind = 2;
    static constexpr int kClearKind = 3;

    // Nothing is read yet.
    HVChatText(QWidget* parent, const char* name);

    void setFontSizeKey(const QString& key) { mFontSizeKey = key; }
    const QString& fontSizeKey() const { return mFontSizeKey; }
    void setDefaultFontSize(int size) { mDefaultFontSize = size; }
    int bufferSize() const { return mMaxParagraphs; }
    int pendingRemoves() const { return mPendingRemoves; }
    // The paragraphs the view holds (0 when empty).
    int paragraphCount() const;

    // Follows the settings observer, reads the font size and the buffer of
    // the account's settings and applies them; rich text in the chat's
    // markup.
    void initialize();
    // The context menu: font sizes, buffer sizes and "Clear Buffer", the
    // current size and buffer checked. The caller owns it.
    HVPopupMenu* createPopupMenu(QWidget* parent);

public slots:
    // Drops the oldest paragraph first when the buffer is exceeded (later,
    // while the scroll bar is held).
    void append(const QString& text) override;
    // Kind 1 stores the font size and kind 2 the buffer for every chat view;
    // kind 3 clears this view.
    void changeFontBuffer(int value, int kind);
    void changeFont(int size);
    // The view is trimmed by later appends, one paragraph each.
    void changeBuffer(int count);
    void processPendingRemoves();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void removeFirstParagraph();

    QString mFontSizeKey = "/font/size";
    int mDefaultFontSize = 10;
    int mMaxParagraphs = 1000;
    int mPendingRemoves = 0;
    // Whether the view stood at its end when the scroll bar last moved.
    bool mFollowsEnd = true;
    QTimer mRemoveTimer;
};
