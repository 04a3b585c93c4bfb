#pragma once

#include "common/ui/hvgenericdialog.h"

#include <QMap>
#include <QString>
#include <QStringList>

class Game;
class HVCheckBox;

// The game's question for between a minimum and a maximum of named options:
// one check box per option; the choice, in the order the boxes were checked,
// goes to the pick-list state the game is waiting in.
class HVPickListDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    HVPickListDialog(QWidget* parent, const char* name);
    // The dialog of a pick-list display action, built for the game and not
    // yet placed or shown.
    static HVPickListDialog* create(QWidget* parent, Game* game, int minimum, int maximum, const QString& title,
                                    const QString& itemName, bool flag, const QStringList& options);

    void setGame(Game* game) { mGame = game; }
    void setMinPicks(int picks) { mMinPicks = picks; }
    int minPicks() const { return mMinPicks; }
    void setMaxPicks(int picks) { mMaxPicks = picks; }
    // Kept for the callers that pass it; the dialog does not act on it.
    void setStoredFlag(bool flag) { mStoredFlag = flag; }
    void setOptions(const QStringList& options) { mOptions = options; }
    void setPickTitle(const QString& title) { mPickTitle = title; }
    // The noun of one option ("card"), pluralised with an "s".
    void setItemName(const QString& name) { mItemName = name; }
    // The options chosen, in the order they were checked.
    const QStringList& chosen() const { return mChosen; }

    // The heading, the boxes and the "Okay" button; after the setters.
    virtual void buildContents();

public slots:
    // The option (as offered, whatever its box shows) was checked or
    // unchecked. The pick-list state matches the picks against the very
    // texts it offered, so the box's capitalised text would be refused.
    void checkToggled(const QString& option, bool on);
    // Hands a valid choice to the game and closes.
    void buttonPressed();

private:
    void showError(const QString& text);

    Game* mGame = nullptr;
    int mMinPicks = 0;
    int mMaxPicks = 0;
    QString mPickTitle;
    QString mItemName;
    QStringList mOptions;
    QStringList mChosen;
    QMap<QString, HVCheckBox*> mCheckBoxes;
    bool mStoredFlag = false;
};
