/*
 * Stores each object in a run of whole blocks of one file, with an index for the places and a
 * block map that is rebuilt from the index at every open. Opening checks the marker, then the
 * objects file, then the index; a failure at any step gives null, and the owner closes what was
 * opened. The marker leaves the disk before the first change and comes back with odb_sync or
 * odb_close, so a process that dies in between leaves a directory that odb_open refuses. Object
 * bytes are flushed by each write, while index changes stay in memory until the index is saved.
 */
#include "common/db/odb.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <system_error>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// The name and the four numbers below go into the marker and are compared on opening, so changing
// one of them makes existing databases incompatible.
constexpr char kODBSystemName[] = "foo";
constexpr int kODBMajorVersion = 0;
constexpr int kODBMinorVersion = 0;
constexpr int kODBRelease = 1;
constexpr long kODBModuleKey = 0;
// Room for 79 characters and the terminator; fgets leaves the rest of a longer line for the next
// read.
constexpr int kODBMarkerLineSize = 80;
constexpr char kODBDeletedText[] = "delobj";
// With the six letters of the text this makes 256 bytes, one block.
constexpr size_t kODBDeletedZeros = 250;

// Frees a handle on every early return, so the functions below need no cleanup of their own.
struct ODBCloser
{
    void operator()(ODBHandle* handle) const
    {
        // Null when opening stopped before the objects file, or when odb_close has closed it
        // already.
        if (handle->objects)
            std::fclose(handle->objects);
        delete handle;
    }
};
using ODBOwner = std::unique_ptr<ODBHandle, ODBCloser>;

// Asks the system for the size, which leaves out bytes still in the stream's buffer; odb_put
// flushes, so a stored object is counted at once. The -1 of a failure is below every valid end, so
// odbLocate then refuses the object.
int64_t odbFileSize(std::FILE* file)
{
    struct stat status {};
    if (fstat(fileno(file), &status) != 0)
        return -1;
    return static_cast<int64_t>(status.st_size);
}

ODBOwner odbNewHandle(const std::string& directory)
{
    ODBOwner handle(new ODBHandle);
    handle->directory = directory;
    // "data/db//" becomes "data/db"; the size test keeps the root directory "/" from turning into
    // an empty path.
    while (handle->directory.size() > 1 && handle->directory.back() == '/')
        handle->directory.pop_back();
    handle->objectsPath = handle->directory + "/objects";
    handle->indexPath = handle->directory + "/index";
    handle->cleanPath = handle->directory + "/.clean";
    handle->index.setPath(handle->indexPath);
    return handle;
}

std::string odbReadMarkerLine(std::FILE* file)
{
    char line[kODBMarkerLineSize] = {};
    if (!std::fgets(line, sizeof line, file))
        return {};
    std::string text = line;
    // Also strips a carriage return, so a marker with CRLF line ends reads the same. A line that
    // is missing gives an empty string, which atoi and atol turn into 0.
    while (!text.empty() && std::strchr(" \t\r\n\v\f", text.back()))
        text.pop_back();
    return text;
}

bool odbCheckMarker(const ODBHandle& handle)
{
    std::FILE* file = std::fopen(handle.cleanPath.c_str(), "r");
    if (!file) {
        std::fprintf(stderr, "Binary database (\"%s\") is corrupted, aborting...\n", handle.directory.c_str());
        return false;
    }
    // One statement per line keeps the reads in file order; as arguments of a single call their
    // order would be unspecified.
    const std::string name = odbReadMarkerLine(file);
    const int major = std::atoi(odbReadMarkerLine(file).c_str());
    const int minor = std::atoi(odbReadMarkerLine(file).c_str());
    const int release = std::atoi(odbReadMarkerLine(file).c_str());
    const long moduleKey = std::atol(odbReadMarkerLine(file).c_str());
    std::fclose(file);
    if (name == kODBSystemName && major == kODBMajorVersion && minor == kODBMinorVersion && release == kODBRelease
        && moduleKey == kODBModuleKey)
        return true;
    std::fprintf(stderr,
                 "** Binary database \"%s\" is incompatible, systems:\n** it:   <%s> %d.%d-%d (module key %li)\n"
                 "** this: <%s> %d.%d-%d (module key %li)\n",
                 handle.directory.c_str(), name.c_str(), major, minor, release, moduleKey, kODBSystemName,
                 kODBMajorVersion, kODBMinorVersion, kODBRelease, kODBModuleKey);
    std::fprintf(stderr, "Unable to load database \"%s\": incompatible.\n", handle.directory.c_str());
    return false;
}

bool odbWriteMarker(ODBHandle& handle)
{
    std::FILE* file = std::fopen(handle.cleanPath.c_str(), "w");
    bool ok = file != nullptr;
    if (ok) {
        ok = std::fprintf(file, "%s\n%d\n%d\n%d\n%li\n", kODBSystemName, kODBMajorVersion, kODBMinorVersion,
                          kODBRelease, kODBModuleKey)
            > 0;
        // fprintf may only fill the buffer, so a full disk can show up first at fclose. The close
        // stands left of the && so that it runs even after a failed print.
        ok = std::fclose(file) == 0 && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "Cannot create file 'clean'.\n");
        return false;
    }
    // Set only once the file is closed without an error, since odbClearMarker trusts this flag
    // instead of looking at the disk.
    handle.clean = true;
    return true;
}

// Removes the marker before the first change of a clean database.
bool odbClearMarker(ODBHandle& handle)
{
    // Only the first change after an open or a sync touches the disk; later ones stop here.
    if (!handle.clean)
        return true;
    std::error_code error;
    // A marker that is already gone is no error for fs::remove, so the change may go on.
    fs::remove(handle.cleanPath, error);
    if (error) {
        std::fprintf(stderr, "Cannot remove file 'clean'.\n");
        return false;
    }
    handle.clean = false;
    return true;
}

// On a failed size query the stream stays open in the handle, for ODBCloser to close.
bool odbOpenObjects(ODBHandle& handle, const char* mode, int64_t& size)
{
    handle.objects = std::fopen(handle.objectsPath.c_str(), mode);
    if (!handle.objects) {
        std::fprintf(stderr, "Cannot open object database file \"%s/objects\".\n", handle.directory.c_str());
        return false;
    }
    size = odbFileSize(handle.objects);
    if (size < 0) {
        std::fprintf(stderr, "Cannot stat database file \"%s/objects\".\n", handle.directory.c_str());
        return false;
    }
    return true;
}

// Whether the blocks overlap a run of the accepted objects (first block ->
// end block), found among the runs beside them, in time independent of the
// objects file's size.
bool odbOverlapsPlaced(const std::map<int64_t, int64_t>& placed, int64_t first, int64_t count)
{
    // An empty object takes no blocks and so cannot collide.
    if (count <= 0)
        return false;
    // Accepted runs never overlap one another, so only the nearest on each side can matter. With
    // runs 0 to 3 and 8 to 10 (ends exclusive), 5 blocks from 3 fit exactly between them, while 6
    // blocks reach 9 and hit the run at 8.
    const auto next = placed.lower_bound(first);
    if (next != placed.end() && next->first < first + count)
        return true;
    return next != placed.begin() && std::prev(next)->second > first;
}

// Loads the index and lays out the block map. An entry is dropped when it
// lies beyond the objects file, since its bytes are not there; when its
// blocks are another entry's, whose bytes its deletion would free; and when
// its id is the last one, which leaves no id for the next object.
bool odbLoadIndex(ODBHandle& handle, int64_t objectsSize)
{
    if (!handle.index.load()) {
        std::fprintf(stderr, "Binary database (\"%s\") has a damaged index.\n", handle.directory.c_str());
        return false;
    }
    handle.blockMap.reset(objectsSize);
    std::map<int64_t, int64_t> placed;
    // A copy, because the loop removes entries from the index, which would invalidate the iterator
    // of the map it walks.
    const odblookup::Entries entries = handle.index.getEntries();
    for (const auto& [id, place] : entries) {
        const auto [length, offset] = place;
        // The sum is taken in 64 bits, as two large 32-bit values could overflow. It uses the
        // length and not the block end, because the last object in the file may stop in the middle
        // of its block. The offset must be a multiple of 256, or the division below would give a
        // wrong first block.
        if (static_cast<int64_t>(offset) + length > objectsSize || offset % ODBBlockMap::kBlockSize != 0) {
            std::fprintf(stderr, "Binary database (\"%s\"): object %d lies outside the objects file, dropped.\n",
                         handle.directory.c_str(), id);
            handle.index.remove(id);
            continue;
        }
        // Offset 512 and length 300 give first block 2 and count 2, placed as the run 2 to 4.
        const int32_t first = offset / ODBBlockMap::kBlockSize;
        const int32_t count = ODBBlockMap::blocksFor(length);
        const char* refusal = nullptr;
        // Adding 1 to this id for nextID would overflow.
        if (id == INT32_MAX)
            refusal = "leaves no id after it";
        else if (odbOverlapsPlaced(placed, first, count))
            refusal = "overlaps another object";
        if (refusal) {
            std::fprintf(stderr, "Binary database (\"%s\"): object %d %s, dropped.\n", handle.directory.c_str(), id,
                         refusal);
            // Ids come in ascending order, so of two overlapping objects the one with the lower id
            // stays.
            handle.index.remove(id);
            continue;
        }
        // An empty run is kept out of the map: it could take the key of a real run starting at the
        // same block, and emplace would then ignore the real one.
        if (count > 0)
            placed.emplace(first, static_cast<int64_t>(first) + count);
        handle.blockMap.markUsed(first, count);
        ++handle.objectCount;
        // nextID starts at 0, so negative ids never lower it.
        if (id >= handle.nextID)
            handle.nextID = id + 1;
    }
    return true;
}

// The object's place, checked against the objects file as it is now.
bool odbLocate(ODBHandle& handle, int32_t id, int32_t& length, int32_t& offset)
{
    if (!handle.index.lookup(id, length, offset))
        return false;
    // The size is asked for again each time, as the file may have changed since the index was
    // loaded.
    if (static_cast<int64_t>(offset) + length > odbFileSize(handle.objects)) {
        std::fprintf(stderr, "Object %d lies beyond the end of \"%s/objects\".\n", id, handle.directory.c_str());
        return false;
    }
    // Besides finding the place, the seek is what lets a stream opened for update switch from
    // writing to reading.
    if (std::fseek(handle.objects, offset, SEEK_SET) != 0) {
        std::fprintf(stderr, "Cannot seek to object %d in \"%s/objects\".\n", id, handle.directory.c_str());
        return false;
    }
    return true;
}

// Where an object of the size goes: in its old place when it fits there or can
// grow into the free blocks after it, else in a new place. -1 when there is no
// room within the index's offsets.
int32_t odbPlace(ODBHandle& handle, bool known, int32_t oldLength, int32_t oldOffset, int32_t size)
{
    ODBBlockMap& blocks = handle.blockMap;
    const int32_t newCount = ODBBlockMap::blocksFor(size);
    if (known) {
        const int32_t first = oldOffset / ODBBlockMap::kBlockSize;
        const int32_t oldCount = ODBBlockMap::blocksFor(oldLength);
        // Shrinking from 1000 to 300 bytes at block 10 goes from 4 blocks to 2 and frees blocks 12
        // and 13. With equal counts release gets 0 and does nothing.
        if (newCount <= oldCount) {
            blocks.release(first + newCount, oldCount - newCount);
            return oldOffset;
        }
        // Blocks past the end of the map count as free, so the last object can grow beyond it. The
        // limit keeps the end of the run within the index's 32-bit offsets.
        if (blocks.areFree(first + oldCount, newCount - oldCount)
            && static_cast<int64_t>(first + newCount) * ODBBlockMap::kBlockSize <= INT32_MAX) {
            blocks.markUsed(first + oldCount, newCount - oldCount);
            return oldOffset;
        }
        // Freed before the search, so that the new run may include the old blocks, for instance
        // joined with free ones just before them.
        blocks.release(first, oldCount);
    }
    const int32_t first = blocks.take(newCount);
    // take refuses runs that end past INT32_MAX, so the product cannot overflow.
    return first < 0 ? -1 : first * ODBBlockMap::kBlockSize;
}

} // namespace

void odb_scramble(uint8_t* bytes, int32_t length)
{
    for (int32_t i = 0; i < length; ++i)
        bytes[i] ^= kODBScrambleMask;
}

ODBHandle* odb_open(const std::string& directory)
{
    ODBOwner handle = odbNewHandle(directory);
    std::error_code error;
    const fs::file_status status = fs::status(handle->directory, error);
    // A status that could not be read counts as missing here, so the error code needs no test of
    // its own.
    if (!fs::exists(status)) {
        std::fprintf(stderr, "Cannot find binary directory \"%s\".\n", handle->directory.c_str());
        return nullptr;
    }
    if (!fs::is_directory(status)) {
        std::fprintf(stderr, "Binary db \"%s\" is not a directory.\n", handle->directory.c_str());
        return nullptr;
    }
    int64_t size = 0;
    // The order matters: the marker is checked before any other file is opened, and the index
    // check needs the size of the objects file.
    if (!odbCheckMarker(*handle) || !odbOpenObjects(*handle, "r+b", size) || !odbLoadIndex(*handle, size))
        return nullptr;
    // The marker was just read from disk, so the first change has to remove it.
    handle->clean = true;
    return handle.release();
}

ODBHandle* odb_create(const std::string& directory)
{
    ODBOwner handle = odbNewHandle(directory);
    const char* path = handle->directory.c_str();
    std::error_code error;
    const fs::file_status status = fs::status(handle->directory, error);
    // A plain file of that name is deleted to make way for the directory. Only the last level is
    // created, so the parent directory must exist.
    if (fs::exists(status) && !fs::is_directory(status)) {
        if (!fs::remove(handle->directory, error)) {
            std::fprintf(stderr, "Cannot delete file \"%s\".\n", path);
            return nullptr;
        }
        if (!fs::create_directory(handle->directory, error)) {
            std::fprintf(stderr, "Cannot create directory \"%s\".\n", path);
            return nullptr;
        }
    } else if (!fs::exists(status) && !fs::create_directory(handle->directory, error)) {
        std::fprintf(stderr, "Cannot create binary directory \"%s\".\n", path);
        return nullptr;
    }
    int64_t size = 0;
    // Mode "w+b" empties the objects file, so of an index already in the directory odbLoadIndex
    // drops each entry that has a length or an offset above 0. The marker comes last, once the
    // rest has worked.
    if (!odbOpenObjects(*handle, "w+b", size) || !odbLoadIndex(*handle, size) || !odbWriteMarker(*handle))
        return nullptr;
    return handle.release();
}

bool odb_close(ODBHandle* handle, bool saveIndex)
{
    if (!handle)
        return false;
    // From here on the handle is freed on return, whatever fails, and the caller must not use it
    // again.
    ODBOwner owner(handle);
    bool ok = !saveIndex || handle->index.save();
    // The close stands first so that it runs even when the index could not be saved.
    ok = std::fclose(handle->objects) == 0 && ok;
    // Keeps ODBCloser from closing the stream a second time.
    handle->objects = nullptr;
    if (!handle->clean)
        ok = odbWriteMarker(*handle) && ok;
    return ok;
}

bool odb_sync(ODBHandle* handle)
{
    // A failed index save stops the chain before the marker, so the marker never vouches for an
    // index that was not written. The next change removes the marker again.
    return handle && handle->index.save() && odbWriteMarker(*handle);
}

int32_t odb_find(const ODBHandle* handle, const std::string& name)
{
    return handle->index.findName(name);
}

int32_t odb_add_name(ODBHandle* handle, const std::string& name)
{
    // The id is taken at once, but odb_exists stays false for it until odb_put stores an object. A
    // name that is already known moves to the new id.
    const int32_t id = handle->nextID++;
    handle->index.addName(name, id);
    return id;
}

bool odb_exists(const ODBHandle* handle, int32_t id)
{
    return handle->index.exists(id);
}

bool odb_get(ODBHandle* handle, std::vector<uint8_t>& buffer, int32_t& length, int32_t id)
{
    // Stays -1 on every failure; the buffer may have been resized by then, so callers go by the
    // result or the length.
    length = -1;
    int32_t size = 0;
    int32_t offset = 0;
    if (!odbLocate(*handle, id, size, offset))
        return false;
    buffer.resize(static_cast<size_t>(size));
    // An empty object skips fread, as the data pointer of an empty vector may be null.
    const size_t read = size == 0 ? 0 : std::fread(buffer.data(), 1, buffer.size(), handle->objects);
    if (read != buffer.size()) {
        std::fprintf(stderr, "odb_get: only read %d of %d bytes.\n", static_cast<int>(read), size);
        return false;
    }
    odb_scramble(buffer.data(), size);
    length = size;
    return true;
}

std::FILE* odb_seek(ODBHandle* handle, int32_t& length, int32_t id)
{
    length = -1;
    int32_t size = 0;
    int32_t offset = 0;
    if (!odbLocate(*handle, id, size, offset))
        return nullptr;
    length = size;
    // The stream still belongs to the handle: the caller must not close it, and has to read before
    // the next call that moves its position.
    return handle->objects;
}

bool odb_put(ODBHandle* handle, uint8_t* bytes, int32_t size, int32_t id)
{
    if (size < 0 || (size > 0 && !bytes))
        return false;
    int32_t oldLength = 0;
    int32_t oldOffset = 0;
    const bool known = handle->index.lookup(id, oldLength, oldOffset);
    // Done before the map, the index or the file changes, so a marker that cannot be removed
    // leaves the database as it was.
    if (!odbClearMarker(*handle))
        return false;
    const int32_t offset = odbPlace(*handle, known, oldLength, oldOffset, size);
    if (offset < 0) {
        std::fprintf(stderr, "odb_put: no room for object %d.\n", id);
        return false;
    }
    if (!known) {
        ++handle->objectCount;
        // The id the next odb_add_name hands out must not land on an object
        // stored here under an id of its own: the name would point at it.
        if (id >= handle->nextID)
            handle->nextID = id + 1;
    }
    if (!known || offset != oldOffset || size != oldLength)
        handle->index.set(id, size, offset);
    if (std::fseek(handle->objects, offset, SEEK_SET) != 0) {
        std::fprintf(stderr, "odb_put: cannot seek to object %d.\n", id);
        return false;
    }
    // The caller's buffer stays scrambled afterwards; a caller that still needs the bytes has to
    // run odb_scramble on them again.
    odb_scramble(bytes, size);
    const size_t written = size == 0 ? 0 : std::fwrite(bytes, 1, static_cast<size_t>(size), handle->objects);
    // The flush makes a write error show here and brings the file size up to date for odbLocate.
    if (std::fflush(handle->objects) != 0 || written != static_cast<size_t>(size)) {
        std::fprintf(stderr, "odb_put: only wrote %d of %d bytes.\n", static_cast<int>(written), size);
        return false;
    }
    return true;
}

bool odb_delete(ODBHandle* handle, int32_t id)
{
    int32_t length = 0;
    int32_t offset = 0;
    // The lookup comes first, so an unknown id does not cost a clean database its marker.
    if (!handle->index.lookup(id, length, offset) || !odbClearMarker(*handle))
        return false;
    // The seek comes before the bookkeeping, so a failure here leaves the index and the block map
    // unchanged.
    if (std::fseek(handle->objects, offset, SEEK_SET) != 0) {
        std::fprintf(stderr, "odb_delete: cannot seek to object %d.\n", id);
        return false;
    }
    // Only the place is forgotten: a name given to the id stays in the index, and nextID is not
    // lowered, so odb_add_name does not hand the id out again.
    handle->index.remove(id);
    handle->blockMap.release(offset / ODBBlockMap::kBlockSize, ODBBlockMap::blocksFor(length));
    --handle->objectCount;
    static const uint8_t zeros[kODBDeletedZeros] = {};
    const bool ok = std::fwrite(kODBDeletedText, 1, std::strlen(kODBDeletedText), handle->objects)
            == std::strlen(kODBDeletedText)
        && std::fwrite(zeros, 1, sizeof zeros, handle->objects) == sizeof zeros && std::fflush(handle->objects) == 0;
    if (!ok)
        std::fprintf(stderr, "odb_delete: cannot overwrite object %d.\n", id);
    return ok;
}
