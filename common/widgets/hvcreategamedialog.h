#pragma once

#include "common/ui/hvgenericdialog.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class Deck;
class HVComboBox;
class HVDropDownButton;
class HVLabel;
class PropertySet;
class ValueData;
class QGridLayout;
class QHBoxLayout;
class QObject;

// The dialog that sets up a new match of a lobby, and the base of the join
// dialogs: frameless, top-level, deleted on close, titled "Create Game". Each
// option's widget is registered under its property key; collecting reads
// every widget into a property set.
class HVCreateGameDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    static constexpr int32_t kTimeLimitKey = 627;
    static constexpr int32_t kGameOptionsKey = 4005;
    static constexpr int32_t kGameTitleKey = 4006;
    static constexpr int32_t kGameTypeKey = 4007;
    static constexpr int32_t kNumPlayersKey = 4008;
    static constexpr int32_t kPlayFormatKey = 4009;
    static constexpr int32_t kMatchStructureKey = 4010;
    static constexpr int32_t kAllowObserversKey = 4012;
    static constexpr int32_t kPasswordKey = 4013;
    static constexpr int32_t kBuddyListOnlyKey = 4014;
    static constexpr int32_t kGuildOnlyKey = 4015;
    static constexpr int32_t kDeckNameKey = 4016;
    static constexpr int32_t kTimedGameKey = 4017;
    static constexpr int32_t kPasswordProtectedKey = 4026;

    // Values of the deck box: the placeholder, the recent decks, the online
    // heading and the first online deck.
    static constexpr int kSelectDeckValue = 0;
    static constexpr int kFirstRecentValue = 1;
    static constexpr int kRecentDeckCount = 4;
    static constexpr int kOnlineHeadingValue = 5;
    static constexpr int kFirstOnlineValue = 6;

    HVCreateGameDialog(QWidget* parent, const char* name);

    virtual void setLobbyID(int lobbyId) { mLobbyID = lobbyId; }
    int lobbyID() const { return mLobbyID; }
    // Lays the form out; the frame is built first.
    virtual void buildContents();
    // The contents over a row of the left button and, for each text that is
    // not empty, the middle and the right one; a middle button without a
    // right one acts as the right button.
    virtual void setupButtons(QWidget* contents, const QString& left, const QString& middle, const QString& right);
    // Reads every registered widget into the set, then the extra keys.
    virtual void collectProperties(PropertySet* properties);
    // The subclasses' own keys; none here.
    virtual void addExtraProperties(PropertySet* properties) {}
    virtual bool requiresDeck() { return true; }
    // Runs the deck validator on the deck for one format; an illegal deck
    // leaves the validation dialog open. True when the deck is legal.
    virtual bool showValidation(Deck* deck, int playFormat, const QString& accountID);
    // The format check for the current account.
    virtual bool checkDeckForFormat(Deck* deck, int playFormat);
    // Whether the game accepts the deck at all.
    virtual bool validateDeck(Deck* deck) { return true; }

    // Registers the widget that edits the key, replacing an earlier one.
    void addOptionWidget(int key, QObject* widget);
    QObject* optionWidget(int key) const;
    // The deck row: the deck box with the given deck, else the recent and the
    // online decks; registered under the deck key.
    QHBoxLayout* createDeckSelector(QWidget* parent, const QString& deckName);
    // The name moves to the front of the recent decks, the others down.
    static void moveDeckToFront(HVComboBox* box, const QString& deckName);

public slots:
    // A deck file chosen on disk becomes the first recent deck.
    void browseDecks();
    // Sends the new match to the lobby once its deck loads and passes the
    // chosen format; otherwise the dialog stays open.
    void createGame(int state);
    // Buddy list and guild restrictions exclude each other: the box just
    // turned on while the other is on turns itself off again.
    void buddyToggled(bool on);
    void guildToggled(bool on);

protected:
    // The row of the form's grid that holds the options grid.
    static constexpr int kOptionsRow = 12;

    struct DropDownItem {
        int value;
        const char* text;
        bool enabled;
    };
    // A drop-down of the form with its items, translated in the context of
    // the class that lists them (its staticMetaObject's name), the value
    // chosen, registered under the key.
    HVDropDownButton* addDropDown(QWidget* page, const char* name, int width, int key, const char* context,
                                  std::initializer_list<DropDownItem> items, int selected);
    // A caption "<b>%1</b>" and an icon of the skin's picture.
    static HVLabel* formCaption(QWidget* parent, const char* name, const QString& caption);
    static HVLabel* formIcon(QWidget* parent, const char* name, const char* pixmapName);
    // The form's upper grid: title, type, players, format, structure, deck.
    virtual void buildGameGrid(QWidget* page, QGridLayout* grid);
    // The time limit's drop-down in the options grid.
    virtual HVDropDownButton* addTimeLimitDrop(QWidget* page);

private:
    // The lower grid: time limit, observers, password, buddies and guild.
    void buildOptionGrid(QWidget* page, QGridLayout* grid);
    // Turns the box of the key off when the other restriction is on.
    void excludeRestriction(int turnedOnKey, int otherKey);
    // The modal box telling that the deck file did not load.
    void showDeckError();
    // The option's value read from the widget: false for a widget of a
    // class the dialog does not know.
    static void readOptionValue(int key, QObject* widget, ValueData& value);
    // Stores the recent decks where the lobby screen or the settings keep them.
    static void storeRecentDecks(const HVComboBox& box);
    static QStringList recentDecks();
    static void addOptionCode(PropertySet* properties, int32_t code);

    int mLobbyID = 0;
    std::map<int, QObject*> mOptionWidgets;
    std::vector<std::string> mOnlineDeckNames;
};
