#pragma once

#include <QWidget>

class HVTextEdit;
class QTextEdit;

// The chat of one lobby: the conversation's text view, bound to the lobby id
// given at construction.
class HVChatPanel : public QWidget
{
    Q_OBJECT

public:
    // Builds nothing yet.
    HVChatPanel(QWidget* parent, const char* name, int lobbyId);

    // Lays the panel out.
    virtual void buildPanel();
    int lobbyId() const { return mLobbyId; }
    // The conversation; null until built.
    HVTextEdit* chatText() const { return mChatText; }
    // Appends the paragraphs of the view to the conversation.
    void copyHistory(QTextEdit* view);

private:
    int mLobbyId;
    HVTextEdit* mChatText = nullptr;
};
