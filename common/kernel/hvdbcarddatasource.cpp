/*
 * Backs the list of cards in the database together with how many of each the current collection
 * holds. reloadCollection turns the data into a collection and makes a representation for each
 * listed card that is not foil-only, carrying its owned count. The filter pipeline uses
 * prepareFilter to complete the criteria and collectSortables to supply the candidates. Sort
 * criteria on collection keys point at the held collection, so they are unbound before it is let
 * go and bound to the next one. Collections are reference counted, so what getCollection hands out
 * has to be given back.
 */
#include "common/kernel/hvdbcarddatasource.h"

#include "common/all/valuedata.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/textcleaning.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/sort/collectionsortkeys.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <map>
#include <utility>

namespace {

constexpr int kCollectorRarity = 20011;
constexpr int kPanelCardID = 999998;
constexpr int kPileCardID = 999999;

QString dbTr(const char* text)
{
    return QCoreApplication::translate("HVDBCardDataSource", text);
}

std::vector<int32_t> databaseIDs()
{
    std::vector<int32_t> ids;
    ArchetypeDB::instance().listIndexEntries(ids);
    return ids;
}

} // namespace

HVDBCardDataSource::HVDBCardDataSource(QObject* parent) : HVCardDataSource(parent) {}

HVDBCardDataSource::~HVDBCardDataSource()
{
    // The base class owns the criteria and they outlive this body, so their collection pointers go
    // first.
    bindSortCriteria(nullptr);
    clearReps();
    releaseCollection();
}

CollectionData* HVDBCardDataSource::getCollection() const
{
    // Without valid data the answer is null even while a collection is held.
    if (!getData().isValid())
        return nullptr;
    if (mCollection)
        return mCollection;
    const std::string key = getData().toString().toStdString();
    CollectionDB* store = CollectionDB::instance();
    return mLoadFromFile ? store->importCollectionFile(key) : store->getCollection(key);
}

bool HVDBCardDataSource::isListed(int archetypeId, Archetype*& archetype) const
{
    archetype = ArchetypeDB::instance().getArchetype(archetypeId);
    if (!archetype || !archetype->isDeckBuildable())
        return false;
    return showsProducts() || !archetype->isCategoryTwoToFour();
}

void HVDBCardDataSource::giveBackCollection(CollectionData* collection) const
{
    // Null and the held collection are left alone, so a caller can hand in whatever getCollection
    // returned.
    if (!collection || collection == mCollection)
        return;
    if (collection->getCollectionType() == kLimitedCollection)
        collection->releaseReference();
    else
        CollectionDB::instance()->releaseCollection(collection);
}

void HVDBCardDataSource::reloadCollection()
{
    mTotalCount = 0;
    clearReps();
    bindSortCriteria(nullptr);
    // mCollection is emptied before the old collection is given back: giveBackCollection ignores
    // the held one, and getCollection below would return it again instead of looking up the new
    // data.
    if (CollectionData* held = std::exchange(mCollection, nullptr))
        giveBackCollection(held);
    CollectionData* collection = getCollection();
    if (!collection)
        return;
    mCollection = collection;
    bindSortCriteria(mCollection);
    for (const int32_t archetypeId : databaseIDs()) {
        Archetype* archetype = nullptr;
        if (!isListed(archetypeId, archetype) || archetype->isOnlyFoil())
            continue;
        const int elementId = nextSpriteID(archetypeId);
        HVCardRep* rep = makeCardRep(elementId, archetypeId);
        const CollectionItem* item = mCollection->getItem(archetypeId);
        // Cards missing from the collection still get a representation, with count 0; quantities
        // 4, 0 and 2 make a total of 6.
        rep->setCount(item ? item->getQuantityOwned() : 0);
        mTotalCount += rep->getCount();
    }
}

void HVDBCardDataSource::releaseCollection()
{
    if (!mCollection)
        return;
    CollectionDB* store = CollectionDB::instance();
    CollectionData* stored = store->getCollection(mCollection->getCollectionID());
    if (stored == mCollection) {
        // The lookup took a reference of its own, so two go back: one for the lookup, one for
        // mCollection.
        store->releaseCollection(stored);
        store->releaseCollection(stored);
    } else {
        // The store has another collection or none under this id, so the held reference is dropped
        // directly and only the lookup's goes back to the store.
        qWarning("leaking collection %s", mCollection->getCollectionID().c_str());
        mCollection->releaseReference();
        if (stored)
            store->releaseCollection(stored);
    }
    mCollection = nullptr;
}

void HVDBCardDataSource::bindSortCriteria(CollectionData* collection)
{
    for (SortCriteria* criterion : sortCriteria())
        if (isCollectionSortKey(criterion->getPropertyKey()))
            criterion->setCollection(collection);
}

void HVDBCardDataSource::showCollectionCards()
{
    if (!mCollection)
        return;
    SortableList records;
    for (const auto& [archetypeId, item] : mCollection->getItems())
        if (item->getQuantityOwned() != 0)
            if (Archetype* archetype = ArchetypeDB::instance().getArchetype(archetypeId))
                records.push_back(archetype);
    // The owned cards go straight to the result, past prepareFilter, collectSortables and the
    // isListed test.
    applyFilterResult(records);
}

CollectionItem* HVDBCardDataSource::getCollectionItem(int elementId)
{
    HVCardRep* rep = getRepForElement(elementId);
    return rep && mCollection ? mCollection->getItem(rep->getArchetypeID()) : nullptr;
}

HVCardRep* HVDBCardDataSource::makeCardRep(int elementId, int dataId)
{
    // The helper's createCardRep is asked, not its makeCardRep, whose base version stops the
    // program. Without a helper, or on null, a plain representation is made.
    HVCardRep* rep = getHelper() ? getHelper()->createCardRep(elementId) : nullptr;
    if (!rep)
        rep = new HVCardRep(elementId);
    rep->setGameElement(false);
    rep->setArchetypeID(dataId);
    registerRep(elementId, dataId, rep);
    return rep;
}

QString HVDBCardDataSource::getElementText(int elementId, int key)
{
    // Secondary children count as copies too: a count of 3 with 2 children reads 5. Without a
    // representation the base class answers.
    if (key == kQuantityOwnedSortKey)
        if (HVCardRep* rep = getRepForElement(elementId))
            return QString::number(rep->getCount() + static_cast<int>(rep->getSecondaryChildren().size()));
    return HVCardDataSource::getElementText(elementId, key);
}

bool HVDBCardDataSource::keyNeedsCollection(int key) const
{
    return isCollectionSortKey(key);
}

void HVDBCardDataSource::fillTableCell(int row, int elementId, int key, bool rebuilding)
{
    const int column = columnForKey(key);
    if (column == -1)
        return;
    static const QRegularExpression messageLink(QStringLiteral("<link\\s+[^>]*msg:\\d+[^>]*>"));
    QString text = getElementText(elementId, key);
    text.replace('\n', ' ');
    text.remove(messageLink);
    text.remove(QStringLiteral("</link>"));
    if (HVTable* table = getTableContainer() ? getTableContainer()->table() : nullptr)
        table->setCellItem(row, column, text, cellAlignment(key), keyNeedsCollection(key));
}

void HVDBCardDataSource::updateSummary()
{
    const QString pattern = showsProducts() ? dbTr("%1\n(%2 Cards and Products)") : dbTr("%1\n(%2 Cards)");
    // The panel titles that show the summary read it as the text engine's
    // markup, and the name may hold another player's name (their trade
    // collection is named after them): its brackets are shown as they stand,
    // not read as tags.
    QString name;
    if (mCollection)
        name = escapeEngineMarkup(QString::fromStdString(mCollection->getCollectionName()));
    // The English ending is matched and cut off, and the translated pattern is put around the
    // rest: Ann's Trade Collection becomes the trade pattern with Ann as its argument.
    const std::pair<const char*, const char*> endings[] = {
        {"'s Online Collection", "%1's Online Collection"},
        {"'s Trade Collection", "%1's Trade Collection"},
    };
    for (const auto& [ending, translated] : endings) {
        if (name.endsWith(QLatin1String(ending))) {
            name = dbTr(translated).arg(name.chopped(static_cast<int>(qstrlen(ending))));
            break;
        }
    }
    // Both values go in with one arg call, so a %2 inside the name is not taken for the count's
    // place.
    setSummaryText(pattern.arg(name, QString::number(mTotalCount)));
}

void HVDBCardDataSource::sort(int key, bool ascending, bool replace)
{
    auto* criterion = new SortCriteria;
    criterion->setPropertyKey(key);
    criterion->setDirection(ascending ? 1 : SortCriteria::kDescending);
    if (isCollectionSortKey(key))
        criterion->setCollection(mCollection);
    // Clearing comes before adding, or the new criterion would go with the old ones.
    if (replace)
        clearSortCriteria();
    addSortCriterion(criterion);
    updateAllElements();
}

void HVDBCardDataSource::collectSortables(SortableList& records)
{
    ArchetypeDB& database = ArchetypeDB::instance();
    // Rarity 20011 by set, then number; every other card by set and number.
    std::map<int, std::map<int, Archetype*>> collectorCards;
    // The key sorts by set, then number: set 5, number 12 becomes 5000012, and dividing by 1000000
    // gives the set back, so numbers must stay below 1000000. The vector keeps cards that share
    // both.
    std::map<int64_t, std::vector<Archetype*>> groups;
    for (const int32_t archetypeId : databaseIDs()) {
        Archetype* archetype = nullptr;
        if (archetypeId == kPileCardID || archetypeId == kPanelCardID || !isListed(archetypeId, archetype))
            continue;
        int32_t set = 0;
        int32_t rarity = 0;
        int32_t number = 0;
        archetype->getSetRarityNumber(set, rarity, number);
        if (rarity == kCollectorRarity)
            collectorCards[set][number] = archetype;
        else
            groups[int64_t(set) * 1000000 + number].push_back(archetype);
    }
    // Adds the plain card, then its foil, a separate archetype at the card's id plus
    // kDerivedIDOffset. A foil-only card adds no plain entry, and a foil the database lacks is
    // left out.
    const auto emitCard = [&](Archetype* archetype) {
        if (!archetype->isOnlyFoil())
            records.push_back(archetype);
        if (!archetype->isNoFoil())
            if (Archetype* foil = database.getArchetype(archetype->getArchetypeID() + ArchetypeDB::kDerivedIDOffset))
                records.push_back(foil);
    };
    const auto emitCollectorCards = [&](int set) {
        for (const auto& [number, archetype] : collectorCards[set])
            emitCard(archetype);
    };
    int previousSet = 0;
    for (const auto& [key, archetypes] : groups) {
        const int set = static_cast<int>(key / 1000000);
        // A set's collector cards follow its other cards, added once the next set begins; hence
        // the call after the loop for the last set.
        if (set != previousSet) {
            emitCollectorCards(previousSet);
            previousSet = set;
        }
        for (Archetype* archetype : archetypes)
            emitCard(archetype);
    }
    emitCollectorCards(previousSet);
}

bool HVDBCardDataSource::prepareFilter(FilterCriteriaList& preSearch, FilterCriteriaList& filter,
                                       SortCriteriaList& sort, FilterCriteriaList& search, SortableList& result)
{
    const bool showUnowned =
        mApplyOwnershipFilter && HVSettings::instance()->readAccountBoolEntry("/prefs/deckOwnership", false);
    // With no criteria at all the pipeline skips to the result, which is left as it came in.
    if (preSearch.empty() && filter.empty() && search.empty())
        return false;
    const bool hasOwnedFilter = std::any_of(filter.begin(), filter.end(), [](FilterCriteria* criterion) {
        return criterion->getPropertyKey() == kQuantityOwnedSortKey;
    });
    // The criterion below is added unless the filter already tests the owned quantity, or
    // mApplyOwnershipFilter and the account setting are both on.
    if (hasOwnedFilter || showUnowned)
        return true;
    auto* owned = new FilterCriteria;
    owned->setPropertyKey(kQuantityOwnedSortKey);
    owned->setComparison(2);
    ValueData zero;
    zero.setInteger(0);
    owned->setValue(zero);
    // The criterion gets a reference of its own, apart from the one behind mCollection.
    if (mCollection)
        mCollection->addReference();
    owned->setCollection(mCollection);
    // The filter list's owner deletes it with the other criteria.
    filter.push_back(owned);
    return true;
}

#include "moc_hvdbcarddatasource.cpp"
