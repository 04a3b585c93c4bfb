#pragma once

#include "common/db/dbminterface.h"

#include <cstdio>
#include <string>
#include <vector>

// A record store on a directory of the file system with one file per key: the
// directory, "/", the key and the extension. Keys come from data, so a key
// must be a plain file name: one holding a path separator, "..", or a control
// character is refused (false and a line in the error log), and no file
// outside the directory is ever touched through a key.
class DirDBM : public DBMInterface
{
public:
    DirDBM() = default;
    ~DirDBM() override;
    DirDBM(const DirDBM&) = delete;
    DirDBM& operator=(const DirDBM&) = delete;

    // Creates the directory, with any missing parents, when it is missing.
    // Raises the fatal errors "Couldn't create directory: %s" and "Directory
    // name exists as file?".
    bool open(const std::string& directory, const std::string& extension) override;
    // In the order the file system lists them.
    bool listKeys(std::vector<std::string>& keys) override;
    bool store(const std::string& key, const BinaryStream& stream) override;
    bool exists(const std::string& key) override;
    bool fetch(const std::string& key, BinaryStream& stream) override;
    bool readFile(const std::string& path, BinaryStream& stream) override;
    bool writeFile(const std::string& path, const BinaryStream& stream) override;
    bool sync() override { return true; }
    // Keeps the key's file open between calls. The range must lie within the
    // file: a negative length or offset, or a range beyond the file's end,
    // gives false before anything is read or allocated, and leaves the stream
    // as it was. The ranges come from the index records of the files, so a
    // damaged entry would otherwise have the stream take up to 2 GB of room
    // for bytes that are not there.
    bool fetchRange(const std::string& key, int32_t length, int32_t offset, BinaryStream& stream) override;

    // Keeps the count most recently modified records and deletes the others.
    void pruneOldest(int32_t count);

    const std::string& getDirectory() const { return mDirectory; }
    const std::string& getExtension() const { return mExtension; }

    // A key is a plain file name: not empty, no "/" or "\", no "..", no
    // control character.
    static bool isValidKey(const std::string& key);

private:
    std::string pathOf(const std::string& key) const;
    // Logs and answers false for a key that is not a plain file name.
    static bool acceptKey(const std::string& key);
    void closeRangeFile();

    std::string mDirectory;
    std::string mExtension;
    std::FILE* mRangeFile = nullptr;
    std::string mRangeKey;
};
