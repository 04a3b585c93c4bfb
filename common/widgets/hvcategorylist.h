#pragma once

#include <QScrollArea>
#include <QString>

#include <vector>

class HVCategoryLabel;
class QVBoxLayout;

// A vertical, scrollable list of category tiles: a click chooses a tile, a
// double click runs it. The game's campaign and map lists make the tiles
// through the factory createLabel.
class HVCategoryList : public QScrollArea
{
    Q_OBJECT

public:
    HVCategoryList(QWidget* parent, const char* name);

    // Adds the factory's tile of the category after the others; nothing
    // when the factory makes none.
    void addCategory(int id);
    // Every tile goes after this pass of the event loop.
    void clearCategories();
    void scrollToTop();
    // Stores the id and chooses its tile.
    void setSelectedId(int id);
    int selectedId() const { return mSelectedId; }
    const std::vector<HVCategoryLabel*>& labels() const { return mLabels; }
    // The widget that holds the tiles.
    QWidget* container() const { return mContainer; }

public slots:
    void handleClicked(int id);
    void handleDoubleClicked(int id);

signals:
    void categoryExecuted();
    void categoryExecuted(int id);
    void categorySelected(int id);
    void categorySelected(int id, const QString& title);

protected:
    // The tile of the category, or null; none in the base.
    virtual HVCategoryLabel* createLabel(int id) { return nullptr; }
    // A press on the list where no tile lies chooses none.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Selects the enabled tiles of the id, unselects the others; whether one
    // matched, and the title of the last that did.
    bool markTiles(int id, QString& title);

    std::vector<HVCategoryLabel*> mLabels;
    QWidget* mContainer;
    QVBoxLayout* mLayout;
    int mSelectedId = 0;
};
