#pragma once

#include "common/ui/hvpreferencesdialog.h"

class Archetype;

// The game's preferences: the account (with the avatar box), display and
// sound, deck builder and buddy pages; no avatars-and-skins page and none of
// the language, cross-server, card-size or tool-tip detail choices.
class VXPreferencesDialog : public HVPreferencesDialog
{
    Q_OBJECT

public:
    static constexpr int32_t kAvatarLevelKey = 20810;
    static constexpr int kNoAvatarLevel = 99999;
    static constexpr const char* kFallbackAvatar = "human";

    VXPreferencesDialog(QWidget* parent, const char* name) : HVPreferencesDialog(parent, name) {}

    // Whether the player may pick the card as an avatar: level -1, or a
    // level of at most 0 in one of the sets 0 to 2.
    static bool isAvatar(const Archetype& archetype);

protected:
    void createPages() override;
    void createButtons(QWidget* buttonBar, QBoxLayout* layout) override;
    // The small icons of the catalogue's avatars in its order, then the
    // special accounts' own; "human" when there is none.
    QStringList avatarNames() const override;
    void fillerPixmaps(QPixmap& left, QPixmap& middle, QPixmap& right) override;
    void styleBox(HVRoundedFrameBox* box, int titleAlignment) override;
    bool hasLanguageChoice() const override { return false; }
    bool hasCrossweaveChoices() const override { return false; }
    bool hasCardSizeChoice() const override { return false; }
    bool hasToolTipDetailChoice() const override { return false; }
    bool avatarOnAccountPage() const override { return true; }
};
