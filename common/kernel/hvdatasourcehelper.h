#pragma once

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class HVCanvasContainer;
class HVCanvasItem;
class HVCardPixmapFactory;
class HVCardRep;
class HVDataSource;
class QBitmap;
class QLabel;
class QPixmap;

// The game-specific answers of a data source, so that one data source class
// serves several games: card representations, card size and pictures, cell
// texts, drag-and-drop decisions, sprite ids, tool-tip and link texts. Owned
// by its data source, which deletes it; the "decides" questions tell the data
// source whether the helper's answer of the matching operation counts.
class HVDataSourceHelper : public QObject
{
    Q_OBJECT

public:
    HVDataSourceHelper();
    // Tells the data source, when there is one, that its helper is gone.
    ~HVDataSourceHelper() override;

    void setDataSource(HVDataSource* dataSource) { mDataSource = dataSource; }
    HVDataSource* getDataSource() const { return mDataSource; }
    // Clears the pointer when it is the object given.
    void forgetDataSource(QObject* dataSource);

    virtual QString textHook(int value) { return QString(); }
    virtual int keyHook(int value) { return 0; }
    virtual int sortKeyForColumn(int column) { return keyHook(column); }
    virtual int indexHook(int value) { return -1; }
    virtual QString getElementText(int elementId, int key) { return QString(); }
    virtual int identityHook(int value) { return value; }
    virtual int cellAlignment(int key) { return 65; }
    virtual void updateCanvasElement(int elementId, int key) {}
    // A plain representation of the element id; the card data sources make
    // theirs through it.
    virtual HVCardRep* createCardRep(int elementId);
    // These three stop the program: a usable helper overrides them.
    virtual HVCardRep* makeCardRep(int elementId, int dataId);
    virtual int getArchetypeIDForDataID(int dataId);
    virtual QSize getCardSize(HVCardRep* rep);
    virtual HVCanvasItem* createCardSprite(HVCanvasContainer* container, int elementId) { return nullptr; }
    virtual HVCardPixmapFactory* getCardPixmapFactory() { return nullptr; }

    virtual bool decidesCanDrag() const { return false; }
    virtual bool decidesAcceptDrop() const { return false; }
    virtual bool decidesDragAcceptCursor() const { return false; }
    virtual bool decidesDragRefuseCursor() const { return false; }
    virtual bool showsDragLabel() const { return true; }
    virtual QCursor dragAcceptCursor(int elementId) const { return QCursor(Qt::ArrowCursor); }
    virtual QCursor dragRefuseCursor(int elementId) const { return QCursor(Qt::ForbiddenCursor); }
    virtual bool canDrag(int elementId, QObject* container, int extra) const { return elementId != 0; }
    virtual bool acceptDrop(int elementId, QObject* target, QObject* source, const QPoint& point, int* index)
    {
        return false;
    }
    // False: not handled.
    virtual bool setupDrag(int elementId, QLabel* dragLabel) { return false; }
    virtual bool dragMask(QBitmap& mask, const QPixmap& pixmap, int elementId) { return false; }
    // False: no offset given.
    virtual bool dragOffset(int elementId, const QPoint& point, QPoint& offset) const { return false; }
    // The counter's value, which then advances.
    virtual int nextSpriteID(int dataId) { return mSpriteIDCounter++; }
    virtual QString toolTipText(int elementId, int layoutIndex) { return QString(); }
    virtual QString linkText(int elementId, const QString& link) { return QString(); }
    virtual void linkClicked(int elementId, const QString& link, const QRect& area) {}
    virtual void linkPressed(int elementId, const QString& link, const QRect& area) {}
    virtual void linkReleased(int elementId, const QString& link, const QRect& area) {}

private:
    HVDataSource* mDataSource = nullptr;
    int mSpriteIDCounter = 1;
};
