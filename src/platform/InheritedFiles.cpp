#include "platform/InheritedFiles.h"
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace InheritedFiles {

namespace {

// The descriptors above standard error, from /proc/self/fd (without the listing's own).
std::vector<int> openAboveStderr()
{
    std::vector<int> fds;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return fds;
    const int own = dirfd(dir);
    while (const dirent* e = readdir(dir)) {
        char* end = nullptr;
        const long fd = strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0') continue;   // "." and ".."
        if (fd > 2 && fd != own) fds.push_back(int(fd));
    }
    closedir(dir);
    return fds;
}

} // namespace

void keepFromChildren()
{
    for (const int fd : openAboveStderr()) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC)) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

void closeInherited()
{
    // Only files on disk: pipes and sockets a starter hands on on purpose stay open.
    for (const int fd : openAboveStderr()) {
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) close(fd);
    }
}

} // namespace InheritedFiles
