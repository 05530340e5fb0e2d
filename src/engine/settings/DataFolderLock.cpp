#include "engine/settings/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / "holeshot.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    // flock ends with the process, however it ends: a stale file never blocks the next start.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        char buf[32] = {};
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        ::close(fd);
        if (err != EWOULDBLOCK) return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
        std::string pid = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        why = "the data folder " + folder.string() + " is in use by another running game (process " +
              (pid.empty() ? std::string("unknown") : pid) + "); end it, or give this one its own --data-dir";
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The lock holds even when the pid cannot be written; the message then says "unknown".
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
