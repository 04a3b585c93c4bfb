#pragma once

#include "common/widgets/hvchattext.h"

#include <QFrame>
#include <QString>

#include <cstdint>
#include <vector>

class HVLineEdit;
class HVLobbyScreen;
class HVTextStyleSheet;
class HVUserListView;
class Match;
class QDomElement;
class QHBoxLayout;
class QTextEdit;
class QVBoxLayout;

// The chat of one lobby, bound to the lobby id given at construction: the
// conversation, a one-line input and, unless switched off, the lobby's user
// list. It formats received chat, emotes, whispers and lobby notices, shows
// local feedback, and turns typed lines and slash commands into lobby
// commands. Peer text (names and received element texts) is escaped before it
// enters the view's markup.
class HVChatPanel : public QFrame
{
    Q_OBJECT

public:
    // The display action of a system notice for every chat.
    static constexpr int kNoticeAction = 15;

    // Builds nothing yet.
    HVChatPanel(QWidget* parent, const char* name, int lobbyId);
    ~HVChatPanel() override;

    // Options read by buildPanel: the settings key of the font size, the
    // size when the key holds none (0 keeps the view's own), and the own
    // user list.
    void setFontSizeKey(const QString& key) { mFontSizeKey = key; }
    void setDefaultFontSize(int size) { mDefaultFontSize = size; }
    void setShowUserList(bool show) { mShowUserList = show; }
    // Installs a list made elsewhere; only when the panel has none.
    void setUserListWidget(HVUserListView* list);

    int lobbyId() const { return mLobbyId; }
    HVLineEdit* inputLine() const { return mInputLine; }
    // The conversation; null until built.
    HVChatText* chatText() const { return mChatText; }
    HVUserListView* userList() const { return mUserList; }
    QVBoxLayout* userListLayout() const { return mUserListLayout; }
    QHBoxLayout* inputRow() const { return mInputRow; }

    void clearChat();
    // The sheet the conversation's markup is drawn with (not owned; none
    // draws the markup as it is); what the conversation holds is drawn again.
    void setTextStyleSheet(const HVTextStyleSheet* sheet);
    void scrollToBottom();
    // Carries a conversation over: the lines of a chat view as they were
    // appended, the paragraphs of any other view as plain text.
    void copyChatHistory(QTextEdit* view);
    void hideUserListHeader();
    void removeFrames();

    void showError(const QString& text);
    void showInfo(const QString& text);
    void showChatLine(const QString& text);
    // The display name, empty for an account the registry does not know.
    static QString getAccountNameForID(int accountId);
    // "&", ">" and "<" as entities, in that order.
    static QString escapeMarkup(const QString& text);
    // Chat of an account of another regional server is dropped in the
    // general rooms when the user switched it off.
    bool isForeignChatBlocked(int accountId) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The command operations of the typed lines.
    void dropFromTournament(const QString& line);
    void showHelp();
    void addBuddy(int accountId);
    void removeBuddy(int accountId);
    void showBuddyList();
    void ignoreUser(int accountId);
    void unignoreUser(int accountId);
    void showIgnoreList();
    void pingUser(const QString& name);
    void joinGame(const QString& text);
    void observeGame(const QString& text);
    void resumeGame();
    void requestServerTime();
    void openResumeDialog();

public slots:
    virtual void buildPanel();
    void updateUserListText();
    // Appends the text as it stands.
    void textReceived(const QString& text);
    void changeLobbyStatus(int accountId, int status, bool quiet);
    void lineEntered();
    void internalTextReceived(int lobbyId, int targetId, const QString& text, int kind, int senderId);
    void handlePreferencesUpdated();

signals:
    void linkClicked(const QString& target);
    void goToBasicTutorial();

private:
    // The chat markup and where it goes, built by lineEntered.
    struct Outgoing
    {
        QString element;
        int kind = 1;
        int target = 0;
        bool send = true;
    };

    void buildInputRow(QVBoxLayout* column);
    void buildUserList(QHBoxLayout* outer);
    void connectLobby();
    void appendLine(const QString& line);
    // The elements of a received textdisplay; true when a whisper was seen.
    bool showElements(const QDomElement& display, int targetId, int senderId);
    void showChat(const QDomElement& element, int targetId, int senderId);
    void showEmote(const QDomElement& element, int senderId);
    void parseWhisper(const QDomElement& element, int targetId, int senderId);
    QString lobbyStatusText(int accountId, int status) const;

    // The commands of a typed line (hvchatpanelcommands.cpp).
    void handleCommand(const QString& text, Outgoing& outgoing);
    bool handleDirected(const QString& text, Outgoing& outgoing);
    bool handleListCommands(const QString& text);
    bool handleMatchCommands(const QString& text);
    void directedLine(const QString& rest, int kind, const QString& tag, Outgoing& outgoing);
    void lookUpMember(const QString& rest, const char* emptyText, const char* unknownText,
                      void (HVChatPanel::*action)(int));
    int findMember(const QString& name) const;
    void sendText(const Outgoing& outgoing);
    // The match whose id the text holds; an error line when there is none.
    Match* typedMatch(const QString& text);
    // The lobby screen shown when the text names a known match, whose id it
    // then sets; null otherwise (an unknown id is reported).
    HVLobbyScreen* typedMatchScreen(const QString& text, int& matchId);

    void showAccountList(const std::vector<int32_t>& accounts, const QString& heading, const QString& none);

    int mLobbyId;
    HVLineEdit* mInputLine = nullptr;
    HVChatText* mChatText = nullptr;
    HVUserListView* mUserList = nullptr;
    QHBoxLayout* mInputRow = nullptr;
    QVBoxLayout* mUserListLayout = nullptr;
    QString mFontSizeKey;
    int mDefaultFontSize = 0;
    bool mShowUserList = true;
    bool mForeignChatBlocked = false;
};
