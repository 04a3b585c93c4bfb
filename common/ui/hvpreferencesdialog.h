#pragma once

#include "common/ui/hvgenericdialog.h"

#include <QMap>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class AccountListCommand;
class DisplayAction;
class HVAvatarLabel;
class HVDropDownButton;
class HVLabel;
class HVLineEdit;
class HVListView;
class HVPushButton;
class HVRadioButton;
class HVRoundedFrameBox;
class QBoxLayout;
class QButtonGroup;
class QObject;
class QVBoxLayout;

// The preferences window: a tabbed panel with one page per topic and the
// buttons "Reset", "Cancel" and "Accept Changes". The page builders load and
// store nothing themselves: each registers the controls that hold a
// preference, by name (a per-account settings entry "/prefs/<name>") or by
// account property key, and reset() and acceptChanges() walk those
// registries. What a value means follows from the kind of control: a button
// group (two buttons are on and off), a slider, a drop-down button, a line
// edit or a text edit. The game's own dialog adds, drops and adapts pages
// through the virtual builders, hooks and switches.
class HVPreferencesDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    // Account properties the dialog shows or stores.
    static constexpr int kRealNameKey = 4035;
    static constexpr int kEmailKey = 4036;
    static constexpr int kPersonalMessageKey = 4038;
    static constexpr int kWebAddressKey = 4099;
    static constexpr int kAimHandleKey = 4100;
    static constexpr int kVisibleToAllKey = 4101;
    static constexpr int kVisibleToBuddiesKey = 4102;
    static constexpr int kAvatarNameKey = 4103;
    static constexpr int kTokenNameKey = 4104;
    static constexpr int kPersonalMessageLength = 1024;

    HVPreferencesDialog(QWidget* parent, const char* name);

    // Builds the pages, loads every registered control and watches the
    // display-action sink for the buddy and ignore lists.
    void buildFrame() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The stored value of a preference that was never stored.
    virtual int defaultFor(const QString& name) const;

    // The registries; the controls belong to their pages.
    const QMap<int, QObject*>& accountPrefs() const { return mAccountPrefs; }
    const QMap<QString, QObject*>& localPrefs() const { return mLocalPrefs; }
    const QMap<QString, QButtonGroup*>& privacyGroups() const { return mPrivacyGroups; }
    int avatarIndex() const { return mAvatarIndex; }
    int tokenIndex() const { return mTokenIndex; }
    HVAvatarLabel* avatarLabel() const { return mAvatarLabel; }
    HVLabel* tokenLabel() const { return mTokenLabel; }
    HVListView* buddyList() const { return mBuddyList; }
    HVListView* ignoreList() const { return mIgnoreList; }
    HVLineEdit* ignoreEdit() const { return mIgnoreEdit; }

    // Shows the token's picture in the token label, when both exist.
    void showToken(const QString& tokenName);

public slots:
    void handleTabSelected(int index);
    // Loads every registered control from storage.
    void reset();
    // Stores every registered control, tells the listeners and closes.
    void acceptChanges();
    void rotateAvatarLeft();
    void rotateAvatarRight();
    void removeBuddy();
    void addIgnore();
    void removeIgnore();
    void rotateAdventurePathTokenLeft();
    void rotateAdventurePathTokenRight();

protected:
    virtual void createPages();
    virtual void createButtons(QWidget* buttonBar, QBoxLayout* layout);
    virtual void createAvatarsPage(int pageId);
    virtual void createAccountPage(int pageId);
    virtual void createDisplayPage(int pageId);
    virtual void createDeckBuilderPage(int pageId);
    virtual void createBuddyPage(int pageId);
    // Null when there are no avatars to choose from.
    virtual QWidget* createAvatarBox(QWidget* parent);
    virtual QString avatarHelpText() const;
    virtual QStringList avatarNames() const { return {}; }
    virtual QString tokenPixmapName(const QString& tokenName) const { return {}; }
    virtual QStringList tokenNames() const { return {}; }
    virtual QStringList themeNames() const { return {}; }
    virtual int themeValue(const QString& themeName) const { return 0; }
    virtual QString themeName(int value) const { return QStringLiteral("Default"); }
    virtual void fillerPixmaps(QPixmap& left, QPixmap& middle, QPixmap& right);
    virtual void styleBox(HVRoundedFrameBox* box, int titleAlignment);
    virtual bool hasLanguageChoice() const { return true; }
    virtual bool hasCrossweaveChoices() const { return true; }
    virtual bool hasCardSizeChoice() const { return true; }
    virtual bool hasToolTipDetailChoice() const { return true; }
    virtual bool avatarOnAccountPage() const { return false; }

    QMap<int, QObject*> mAccountPrefs;
    QMap<QString, QObject*> mLocalPrefs;
    QMap<QString, QButtonGroup*> mPrivacyGroups;
    HVAvatarLabel* mAvatarLabel = nullptr;
    int mAvatarIndex = 0;
    HVListView* mBuddyList = nullptr;
    HVListView* mIgnoreList = nullptr;
    HVLineEdit* mIgnoreEdit = nullptr;
    HVLabel* mTokenLabel = nullptr;
    int mTokenIndex = 0;

    // The pieces the page builders share, for the game's own pages too: a
    // page of the panel on parchment; a titled section box; its layout,
    // which starts below the title; labels, radio buttons of a group with
    // an explicit id, frameless groups; the filler strip at a box's bottom.
    QWidget* makePage();
    HVRoundedFrameBox* makeSectionBox(QWidget* parent, const char* name, int width, const QString& title,
                                      int titleAlignment);
    static QVBoxLayout* makeBoxLayout(HVRoundedFrameBox* box, int spacing);
    static HVLabel* makeLabel(QWidget* parent, const char* name, const QString& text);
    static HVRadioButton* makeRadioButton(QWidget* box, QButtonGroup* group, const char* name, const QString& text,
                                          int id, bool checked);
    static QButtonGroup* makeGroup(QWidget* box, const char* name);
    static HVLineEdit* makeLineEdit(QWidget* parent, const char* name, int maxLength);
    void addFillerStrip(QWidget* parent, QBoxLayout* layout);

private:
    QWidget* createSkinBox(QWidget* page);
    QWidget* createTokenBox(QWidget* page);
    QWidget* createAccountInfoBox(QWidget* page);
    QWidget* createPrivacyBox(QWidget* page);
    QWidget* createUserInterfaceBox(QWidget* page);
    HVDropDownButton* createLanguageDropDown(QWidget* box);
    QWidget* createToolTipsBox(QWidget* page);
    QWidget* createAudioBox(QWidget* page);
    HVListView* makeAccountList(QWidget* page, const char* name, const std::vector<int32_t>& accountIds);
    HVPushButton* makeArrow(QWidget* parent, const char* name, const char* pixmapName,
                            void (HVPreferencesDialog::*slot)());
    HVPushButton* makeListButton(QWidget* page, const char* name, const QString& text,
                                 void (HVPreferencesDialog::*slot)());
    void loadLocalPref(const QString& name, QObject* control);
    void loadAccountPref(int key, QObject* control);
    void loadPrivacy();
    void loadAvatarAndToken();
    void storeLocalPref(const QString& name, QObject* control);
    void storeAccountPrefs();
    void rotateAvatar(int step);
    void rotateToken(int step);
    // Sends the command for the list's selected row, then drops the row.
    void removeSelectedAccount(HVListView* list, AccountListCommand& command);
    // The name, in any letter case, of an ignored account or one's own.
    bool isIgnoredOrOwnName(const QString& name) const;
    void appendAccountRows(HVListView* list, const std::vector<int32_t>& accountIds);
    // Display actions 10, 12 and 64; those of the wrong shape are logged.
    void handleListAction(const DisplayAction& action);
    // The privacy masks' bit of the group at that position.
    static int privacyBit(int position);
};
