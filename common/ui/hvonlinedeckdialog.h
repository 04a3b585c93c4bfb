#pragma once

#include "common/ui/hvgenericdialog.h"

class HVLineEdit;
class QListWidget;
class QListWidgetItem;

// Lists the decks the game service keeps for the account (at most ten) to
// open one, to save the current deck under a new or an existing name, or to
// delete one. It knows only the names: the deck builder does the work on the
// name that comes with onlineDeckSelected or deleteDeck.
class HVOnlineDeckDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxDecks = 10;
    static constexpr int kMaxNameLength = 127;

    HVOnlineDeckDialog(QWidget* parent, const char* name);

    void setupForOpen();
    void setupForSave();
    // Appends the names in their order and shows their number.
    void setDeckNames(const QStringList& names);
    QListWidget* deckList() const { return mDeckList; }
    HVLineEdit* nameEdit() const { return mNameEdit; }

public slots:
    void handleTextChanged(const QString& text);
    void handleHighlighted(const QString& text);
    void handleDeleteClicked();
    void handleSaveClicked();
    void handleOpenClicked();
    void handleItemExecuted(QListWidgetItem* item);

signals:
    void onlineDeckSelected(const QString& name);
    void deleteDeck(const QString& name);

private:
    void setup(bool save, const QString& title, const QString& acceptLabel);
    void updateDeckCount(int count);
    // The "Warning" with "Cancel" (1) and "OK" (2), run over this dialog.
    int askConfirmation(const QString& text);
    void showMessage(const QString& text);
    void centreOver(QWidget* popup);
    // The selected item, or null.
    QListWidgetItem* selectedItem() const;
    void selectName(const QString& name);

    QListWidget* mDeckList = nullptr;
    HVLineEdit* mNameEdit = nullptr;
    bool mSaveMode = false;
    bool mUpdating = false;
};
