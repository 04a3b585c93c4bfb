#pragma once

#include "common/kernel/hvdatasource.h"

#include <QSize>

#include <map>
#include <vector>

class HVCardPixmapFactory;
class HVCardRep;

// The data source of every view that shows cards. Its elements are card
// representations, findable by element id and by data id, of which the
// top-level ones are shown in order. Copies are counted in one of two ways:
// copy mode gives one representation per copy, further copies hanging under
// the first as children of kind 2 (deck lists); quantity mode gives one
// representation per card whose count rises and falls (collections).
// Representations are made only by makeCardRep and filed only by
// registerRep; the source owns them unless told otherwise.
class HVCardDataSource : public HVDataSource
{
    Q_OBJECT

public:
    explicit HVCardDataSource(QObject* parent);
    ~HVCardDataSource() override;

    virtual void addElement(int dataId, int parentDataId, int childKind, bool update);
    virtual void removeElement(int elementId, bool update);
    virtual void removeDataID(int dataId, bool update);
    // Forgets every representation, then refills the views when asked.
    virtual void rebuild(bool update);
    // Every sortable, unfiltered.
    virtual void showAllElements();
    virtual HVCardRep* findTopLevelRep(int dataId);
    virtual HVCardRep* getRepForElement(int elementId);
    // The first representation filed under the data id.
    virtual HVCardRep* getRepForDataID(int dataId);
    // The helper's answer; without a helper the program stops.
    virtual HVCardRep* makeCardRep(int elementId, int dataId);
    virtual int getArchetypeIDForDataID(int dataId);
    // The listed entries get the mark; others that had it lose it.
    virtual void setMarkedElements(const std::vector<int>& elementIds, int mark);
    virtual void deleteRep(HVCardRep* rep);
    virtual void registerRep(int elementId, int dataId, HVCardRep* rep);

    void dataChanged() override {}
    void getAllElementIDs(std::vector<int>& ids) override;
    void getLayoutElementIDs(std::vector<int>& ids) override;
    void getSpriteElementIDs(std::vector<int>& ids) override;
    QString getElementText(int elementId, int key) override;
    void sortCriteriaChanged() override { sortTopLevel(); }
    int sortKeyForColumn(int column) const override;
    bool dragMask(QBitmap& mask, const QPixmap& pixmap, int elementId) override;
    QString toolTipText(int elementId, int layoutIndex) override;
    QRect toolTipRect(int elementId, int layoutIndex) override;
    QRect toolTipArea(int elementId, int layoutIndex) override;
    int cellAlignment(int key) override;
    void updateCanvasElement(int elementId, int key) override;
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override {}
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override;

    HVCardPixmapFactory* getCardPixmapFactory() const;
    // The helper's size, else 1000 by 1000.
    QSize getCardSize(HVCardRep* rep) const;
    const std::vector<HVCardRep*>& topLevelReps() const { return mTopLevel; }

    void setShowQuantity(bool on) { mShowQuantity = on; }
    bool getShowQuantity() const { return mShowQuantity; }
    void setMaskZeroQuantity(bool on) { mMaskZeroQuantity = on; }
    bool getMaskZeroQuantity() const { return mMaskZeroQuantity; }
    void setShowSecondNumber(bool on) { mShowSecondNumber = on; }
    bool getShowSecondNumber() const { return mShowSecondNumber; }
    void setOwnsReps(bool on) { mOwnsReps = on; }
    bool getOwnsReps() const { return mOwnsReps; }
    void setMergeCopies(bool on) { mMergeCopies = on; }
    bool getMergeCopies() const { return mMergeCopies; }
    void setKeepZeroEntries(bool on) { mKeepZeroEntries = on; }
    bool getKeepZeroEntries() const { return mKeepZeroEntries; }
    void setRepContainerFlag(bool on) { mRepContainerFlag = on; }
    bool getRepContainerFlag() const { return mRepContainerFlag; }
    bool isQuantityMode() const { return mShowQuantity || mMergeCopies; }

    void unregisterRep(int elementId, int dataId);
    // Deletes the representations when the source owns them; empties the
    // maps and the list either way.
    void clearReps();

protected:
    void collectSortables(SortableList& records) override;
    void applyFilterResult(const SortableList& records) override;
    void sortTopLevel();
    void removeFromTopLevel(HVCardRep* rep);
    int removingElement() const { return mRemovingElement; }
    std::vector<HVCardRep*>& topLevel() { return mTopLevel; }
    const std::map<int, HVCardRep*>& repsByElement() const { return mRepsByElement; }

private:
    std::map<int, HVCardRep*> mRepsByElement;
    std::multimap<int, HVCardRep*> mRepsByDataID;
    std::vector<HVCardRep*> mTopLevel;
    bool mShowQuantity = false;
    bool mMaskZeroQuantity = false;
    bool mShowSecondNumber = false;
    bool mOwnsReps = true;
    bool mMergeCopies = false;
    bool mKeepZeroEntries = true;
    int mRemovingElement = 0;
    bool mRepContainerFlag = true;
};
