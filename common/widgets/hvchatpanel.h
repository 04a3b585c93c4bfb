#pragma once

#include <QStringList>
#include <QWidget>

class HVLineEdit;
class HVTextEdit;
class HVTextStyleSheet;
class QHBoxLayout;
class QTextEdit;

// The chat of one lobby: the conversation's text view, bound to the lobby id
// given at construction, and the input row with the line the user types in.
// The conversation keeps the markup of what it received, so that a change of
// the text sheet draws it all again.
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
    // The line the user types in and the row that holds it; null until
    // built. Screens add their buttons to the row.
    HVLineEdit* chatInput() const { return mChatInput; }
    QHBoxLayout* inputRow() const { return mInputRow; }
    // Appends the paragraphs of the view to the conversation.
    void copyHistory(QTextEdit* view);
    // The sheet the conversation's markup is drawn with (not owned; none:
    // the markup as it is); the conversation is drawn again with it.
    void setTextStyleSheet(const HVTextStyleSheet* sheet);
    const QStringList& receivedMarkup() const { return mReceived; }

public slots:
    // Appends the markup to the conversation.
    void textReceived(const QString& markup);

signals:
    void linkClicked(const QString& target);

private:
    QString rendered(const QString& markup) const;

    int mLobbyId;
    HVTextEdit* mChatText = nullptr;
    HVLineEdit* mChatInput = nullptr;
    QHBoxLayout* mInputRow = nullptr;
    const HVTextStyleSheet* mSheet = nullptr;
    QStringList mReceived;
};
