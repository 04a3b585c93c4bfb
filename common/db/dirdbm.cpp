#include "common/db/dirdbm.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/wholefile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// The size of an open file; -1 when it cannot be taken.
int64_t dirDBMFileSize(std::FILE* file)
{
    struct stat status {};
    if (fstat(fileno(file), &status) != 0)
        return -1;
    return static_cast<int64_t>(status.st_size);
}

// The key as it may be written to a log: control characters become "?".
std::string dirDBMPrintableKey(const std::string& key)
{
    std::string printable = key;
    for (char& c : printable) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            c = '?';
    }
    return printable;
}

} // namespace

DirDBM::~DirDBM()
{
    closeRangeFile();
}

bool DirDBM::open(const std::string& directory, const std::string& extension)
{
    mDirectory = directory;
    mExtension = extension;
    std::error_code error;
    const fs::file_status status = fs::status(directory, error);
    if (!fs::exists(status)) {
        // Every missing parent is made as well: the stores open directories
        // two levels below the data directory (data/archetypes,
        // data/collections), and a fresh data directory, a test's or one that
        // holds only the font store, has no "data" yet. Another process may
        // make it meanwhile: only a directory that is still missing is an
        // error.
        fs::create_directories(directory, error);
        if (!fs::is_directory(directory, error))
            fatalError("Couldn't create directory: %s", directory.c_str());
        return true;
    }
    if (!fs::is_directory(status))
        fatalError("Directory name exists as file?");
    return true;
}

bool DirDBM::listKeys(std::vector<std::string>& keys)
{
    std::error_code error;
    if (!fs::is_directory(mDirectory, error))
        return false;
    for (fs::directory_iterator entry(mDirectory, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_directory(error))
            continue;
        const std::string name = entry->path().filename().string();
        if (name.size() < mExtension.size()
            || name.compare(name.size() - mExtension.size(), mExtension.size(), mExtension) != 0)
            continue;
        keys.push_back(name.substr(0, name.size() - mExtension.size()));
    }
    return !keys.empty();
}

bool DirDBM::store(const std::string& key, const BinaryStream& stream)
{
    return acceptKey(key) && writeFile(pathOf(key), stream);
}

bool DirDBM::exists(const std::string& key)
{
    if (!acceptKey(key))
        return false;
    std::error_code error;
    return fs::exists(pathOf(key), error);
}

bool DirDBM::fetch(const std::string& key, BinaryStream& stream)
{
    return exists(key) && readFile(pathOf(key), stream);
}

bool DirDBM::readFile(const std::string& path, BinaryStream& stream)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    const int64_t size = dirDBMFileSize(file);
    bool ok = size >= 0 && size <= INT32_MAX && stream.setLength(static_cast<int32_t>(size));
    if (ok && size > 0)
        ok = std::fread(stream.getBufferRef(), 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    std::fclose(file);
    return ok;
}

bool DirDBM::writeFile(const std::string& path, const BinaryStream& stream)
{
    // The range file may be the file about to be replaced; it is opened
    // afresh on the next ranged read.
    closeRangeFile();
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    stream.getData(bytes, length);
    // The result alone reports a failure: the stores decide what to say.
    std::string reason;
    return writeWholeFile(path, {reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)}, reason);
}

bool DirDBM::fetchRange(const std::string& key, int32_t length, int32_t offset, BinaryStream& stream)
{
    if (!acceptKey(key))
        return false;
    if (mRangeFile && key != mRangeKey)
        closeRangeFile();
    if (!mRangeFile) {
        mRangeFile = std::fopen(pathOf(key).c_str(), "rb");
        if (!mRangeFile)
            return false;
        mRangeKey = key;
    }
    // A range that does not lie within the file is refused before the stream
    // is sized: length and offset come from an index file on disk, and a
    // damaged entry must not make the stream take up to 2 GB for a read that
    // cannot succeed. The stream is left as it was.
    const int64_t size = dirDBMFileSize(mRangeFile);
    if (length < 0 || offset < 0 || static_cast<int64_t>(offset) + length > size)
        return false;
    if (!stream.setLength(length) || std::fseek(mRangeFile, offset, SEEK_SET) != 0)
        return false;
    return length == 0
        || std::fread(stream.getBufferRef(), 1, static_cast<size_t>(length), mRangeFile) == static_cast<size_t>(length);
}

void DirDBM::pruneOldest(int32_t count)
{
    std::vector<std::string> keys;
    listKeys(keys);
    std::vector<std::pair<fs::file_time_type, std::string>> files;
    for (const auto& key : keys) {
        std::error_code error;
        const auto time = fs::last_write_time(pathOf(key), error);
        if (!error)
            files.emplace_back(time, pathOf(key));
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = static_cast<size_t>(std::max(count, 0)); i < files.size(); ++i) {
        std::error_code error;
        fs::remove(files[i].second, error);
    }
}

bool DirDBM::isValidKey(const std::string& key)
{
    if (key.empty() || key.find("..") != std::string::npos)
        return false;
    return std::none_of(key.begin(), key.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
    });
}

bool DirDBM::acceptKey(const std::string& key)
{
    if (isValidKey(key))
        return true;
    logError("Refused the record key \"%s\": not a plain file name", dirDBMPrintableKey(key).c_str());
    return false;
}

std::string DirDBM::pathOf(const std::string& key) const
{
    return mDirectory + "/" + key + mExtension;
}

void DirDBM::closeRangeFile()
{
    if (mRangeFile)
        std::fclose(mRangeFile);
    mRangeFile = nullptr;
    mRangeKey.clear();
}
