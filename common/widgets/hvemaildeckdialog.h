#pragma once

#include "common/kernel/smtp.h"
#include "common/ui/hvgenericdialog.h"

#include <QString>

#include <memory>

class Deck;
class HVCheckBox;
class HVFilterPanelScreen;
class HVLineEdit;
class HVTextEdit;

// Sends a deck to another player by e-mail: as an HTML mail with the deck
// file attached, straight to a mail server, or through the user's own mail
// program. The body names the sender, links to the product's site, quotes
// the comments and lists the deck as the deck builder's printer lists it.
// The game's dialog supplies the product's texts and the HTML frame.
class HVEmailDeckDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    HVEmailDeckDialog(QWidget* parent, const char* name);
    ~HVEmailDeckDialog() override;

    // Before buildDialog.
    void setFilterScreen(HVFilterPanelScreen* screen) { mFilterScreen = screen; }
    // The mail server's port; 25 unless set.
    void setServerPort(quint16 port) { mServerPort = port; }
    void buildDialog();

    // One "@" with text on both sides, and no blank, control character,
    // comma, semicolon or angle bracket: the address goes into the mail
    // server's dialogue and the mail's headers as one mailbox, which nothing
    // else names; a line break would add commands to that dialogue, the
    // others further recipients.
    static bool isValidAddress(const QString& address);

    virtual QString htmlHeader() const;
    virtual QString htmlFooter() const;
    // The sender and the comments are escaped here: a "<" or "&" in either
    // would otherwise open a tag or an entity and spoil the mail's body.
    virtual QString buildMailBody(const Deck* deck, const QString& sender, const QString& comments) const;
    // The mail's subject.
    virtual QString deckFileDescription() const;
    // HTML.
    virtual QString productTitle() const;
    virtual QString productAddress() const;

    const Deck* deck() const { return mDeck.get(); }
    const QString& deckPath() const { return mDeckPath; }
    // The deck's id, or "tempdeck" when it has none, and the deck extension.
    QString attachmentName() const;

public slots:
    void editMailServerSystemPreference() {}
    void browseDecks();
    void emailDeck();
    void clearCursor();
    void handleSMTPError(int code);

private:
    HVLineEdit* addLine(QWidget* page, const char* name, const QString& label);
    void storeChoices() const;
    // The input's error, empty when it may be sent.
    QString inputError(const QString& sender, const QString& recipient) const;
    void sendThroughMailProgram(const QString& sender, const QString& recipient, const QString& comments);
    void sendThroughServer(const QString& server, const QString& sender, const QString& recipient,
                           const QString& comments);
    QString attachmentBaseName() const;
    void showError(const QString& text) const;

    HVFilterPanelScreen* mFilterScreen = nullptr;
    std::unique_ptr<Deck> mDeck;
    QString mDeckPath;
    HVLineEdit* mFromEdit = nullptr;
    HVLineEdit* mToEdit = nullptr;
    HVLineEdit* mServerEdit = nullptr;
    HVLineEdit* mDeckFileEdit = nullptr;
    HVCheckBox* mUseDefaultClientBox = nullptr;
    HVTextEdit* mCommentsEdit = nullptr;
    quint16 mServerPort = Smtp::kDefaultPort;
    // The wait cursor of a transfer is set.
    bool mCursorSet = false;
};
