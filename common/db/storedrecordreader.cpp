/*
 * Turns a reader's false result and a thrown Exception alike into a log line and a false answer.
 */
#include "common/db/storedrecordreader.h"

#include "common/all/exception.h"
#include "common/all/hverror.h"

bool runRecordReader(int32_t id, const std::function<bool()>& read)
{
    try {
        if (read())
            return true;
        logError("Couldn't read the stored record %d: the record is damaged", id);
    } catch (Exception* thrown) {
        // The exception arrives as a pointer, so the handler takes ownership and frees it after
        // logging its texts.
        const std::unique_ptr<Exception> owned(thrown);
        logError("Couldn't read the stored record %d: %s %s", id, owned->getErrorMsg().c_str(),
                 owned->getExpression().c_str());
    }
    return false;
}

void logUnknownRecordClass(int32_t id, int32_t classID)
{
    logError("Couldn't read the stored record %d: no class %d", id, classID);
}
