/*
 * Hands out actions by id, reading each from disk when it is first asked for. A lookup tries the
 * record cache, then decodes the stored record, compares its id with the one requested and passes
 * the action to the cache, which owns it from then on. The remaining calls forward to the same
 * cache and its records, so all callers of the single, lazily created instance share one set of
 * actions.
 */
#include "common/property/actiondb.h"

#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/db/storedrecordreader.h"

#include <memory>

ActionDB* ActionDB::sInstance = nullptr;

ActionDB& ActionDB::instance()
{
    if (!sInstance)
        sInstance = new ActionDB;
    return *sInstance;
}

void ActionDB::destroyInstance()
{
    // The static pointer is cleared before the delete, so instance() cannot return a store that is
    // being destroyed.
    ActionDB* store = sInstance;
    sInstance = nullptr;
    delete store;
}

ActionDB::ActionDB() : mRecords("actionIndex", "actionStorage")
{
    mRecords.open(dataPath("data/archetypes"));
}

ActionDB::~ActionDB()
{
    close();
}

Action* ActionDB::getAction(int32_t actionID)
{
    if (Action* cached = mRecords.find(actionID))
        return cached;
    BinaryStream plain;
    if (!mRecords.fetchPlain(actionID, plain))
        return nullptr;
    std::unique_ptr<Action> action = readStoredComponent<Action>(plain, actionID);
    if (!action)
        return nullptr;
    // A record that holds another action is not the one asked for: played, it
    // would do another action's effect, and cached, it would stand for that
    // other id.
    if (action->getActionID() != actionID) {
        logError("Couldn't read the stored record %d: it holds action %d", actionID, action->getActionID());
        return nullptr;
    }
    Action* read = action.release();
    addToCache(read);
    return read;
}

void ActionDB::addToCache(Action* action)
{
    hv_assert(action);
    const int32_t actionID = action->getActionID();
    // A refused action is deleted with the error, as the store owns it.
    std::unique_ptr<Action> owned(action);
    if (!mRecords.insert(actionID, owned))
        fatalError("actionID: %d already in lookup Map!!", actionID);
}

bool ActionDB::removeAction(int32_t actionID)
{
    return mRecords.erase(actionID);
}

bool ActionDB::listIndexEntries(std::vector<int32_t>& actionIDs) const
{
    mRecords.getRecords().listIDs(actionIDs);
    return true;
}

int32_t ActionDB::getDataVersion() const
{
    return mRecords.getRecords().getDataVersion();
}

void ActionDB::setDataVersion(int32_t dataVersion)
{
    mRecords.getRecords().setDataVersion(dataVersion);
}

bool ActionDB::isIndexLoaded() const
{
    return mRecords.getRecords().isIndexLoaded();
}

bool ActionDB::save()
{
    // The callback goes through getAction, so an action not yet cached is read and then stays in
    // the cache.
    return mRecords.save([this](int32_t id) { return getAction(id); });
}

void ActionDB::close()
{
    mRecords.close();
}
