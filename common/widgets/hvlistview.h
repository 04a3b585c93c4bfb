#pragma once

#include <QTreeWidget>

#include <memory>

class HVListToolTip;

// The skinned list of the client (user, tournament and resume lists): it
// follows the user's font size, has the skin's scroll bars and palette, and
// shows the whole text of a cell too narrow for it as a tool tip.
class HVListView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit HVListView(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~HVListView() override;

    void setFollowFontSize(bool follow) { mFollowFontSize = follow; }
    virtual bool isFontSizeFollowed() const { return mFollowFontSize; }
    // The set-up after construction: the font size (when followed), the
    // skin and the cell tool tip.
    virtual void applyFontSize();
    HVListToolTip* cellToolTip() const { return mToolTip.get(); }

public slots:
    void hideHeader();
    void changeFont(int pointSize);

private:
    std::unique_ptr<HVListToolTip> mToolTip;
    bool mFollowFontSize = true;
};
