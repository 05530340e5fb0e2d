#pragma once
// One running game per data folder: a lock file ("holeshot.lock", holding the pid) beside the
// stored settings, locked for the life of the process. Two games on one folder would each keep
// their own totals and overwrite the other's.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    // Takes the lock on `folder` (made when missing). Null when another process holds it, and
    // `why` names that process. When no lock file can be made at all (a read-only folder), the
    // game runs unlocked: a non-null lock that holds nothing.
    static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder, std::string& why);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
