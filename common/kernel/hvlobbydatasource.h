#pragma once

#include "common/kernel/hvdatasource.h"

#include <QString>

#include <cstdint>
#include <vector>

class HVGenericDialog;
class HVUserListView;
class Lobby;
class QVBoxLayout;

// The matches of one lobby, as the rows of the lobby screen's game table or
// as match tiles on its canvas. The data value holds the lobby's group id;
// the element ids are the matches' group ids. The sort the player picks is
// kept per lobby and per account; matches of the other regional server are
// hidden while the player does not want them.
class HVLobbyDataSource : public HVDataSource
{
    Q_OBJECT

public:
    // Qt's alignment numbers of the table cells.
    static constexpr int kCentred = 68;
    static constexpr int kLeft = 65;

    // One column of a table: its header and the property key it shows.
    struct Column
    {
        const char* header;
        int key;
    };

    HVLobbyDataSource(QObject* parent, const char* name);

    // The lobby the data value names, looked up anew; null when unknown.
    Lobby* shownLobby() const;
    // False only for an id of another server while those are hidden.
    bool isElementVisible(int groupId) const;

    void dataChanged() override;
    void setupTable(HVTableContainer* tableContainer) override;
    void getAllElementIDs(std::vector<int>& ids) override;
    void getLayoutElementIDs(std::vector<int>& ids) override;
    void getSpriteElementIDs(std::vector<int>& ids) override;
    QString getElementText(int groupId, int key) override;
    int keyForColumn(int column) const override;
    int columnForKey(int key) const override;
    int cellAlignment(int key) override;
    void updateCanvasElement(int groupId, int key) override;
    void fillTableCell(int row, int groupId, int key, bool rebuilding) override;
    void fillTableRow(int row, int groupId, bool rebuilding) override;
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int groupId) override;

    // The text of one property of a match; asserts the lobby.
    virtual QString lobbyText(Lobby* lobby, int key);
    // The markup of the match information dialog.
    virtual QString elementInfoText(Lobby* lobby);

public slots:
    void updateSummary() override;
    void requestUpdateLobbyUserInfo(int groupId);
    // The information dialog of the match; nothing for an unknown one.
    virtual void createGetElementInfoDialog(int groupId);
    void updateMatchState(int groupId);
    void sort(int key, bool ascending, bool replace) override;
    void processPendingLobbyUserInfoUpdates();
    void handlePreferencesUpdated();

protected:
    // The columns of the table, in column order.
    virtual const std::vector<Column>& columns() const;
    // Appends the id unless pending already; true when it is the first, so
    // that the caller posts the one pass that takes them all.
    static bool addPending(std::vector<int>& pending, int groupId);
    // "Allow Observers", "Buddies Only", "Password Protected" and, when
    // asked, "Guild Only", for the options the lobby's texts answer "Yes".
    QStringList specialOptions(Lobby* lobby, bool withGuild);
    // "<b>%1</b>: %2\n" with the value escaped: titles and the other texts
    // come from other players, and the dialog's rich-text label would
    // otherwise read them as markup.
    static QString infoLine(const QString& label, const QString& value);
    // Adds the table's columns, with the stored sort column marked.
    void setupColumns(HVTableContainer* tableContainer);
    // Sorts as the player last chose for this lobby.
    void restoreSort();
    // The shown lobby's children of the category that are lobbies, sorted by
    // the data source's criteria, each visible one once.
    void collectChildren(int category, bool visibleOnly, std::vector<int>& ids);
    // An information dialog under construction: the text on top, the lists
    // below it.
    struct InfoDialog
    {
        HVGenericDialog* dialog;
        QWidget* content;
        QVBoxLayout* layout;
    };
    // The dialog of the name (none for null) with the information text.
    InfoDialog beginInfoDialog(const QString& text, const char* name);
    // A list of the accounts, in the order given, or sorted in the list's own
    // order (staff and buddies first, then by name).
    HVUserListView* addUserList(const InfoDialog& info, HVUserListView* list, int groupId, bool statusColours,
                                int height, const std::vector<int32_t>& accountIDs, bool sorted = false);
    // Title, close button, one "OK" button; centred and shown.
    void finishInfoDialog(const InfoDialog& info, const QString& title);

private:
    QString settingsKey(const char* pattern) const;

    std::vector<int> mPendingUserInfo;
    bool mHideOtherServers = false;
};
