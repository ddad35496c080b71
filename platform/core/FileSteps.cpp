/*
 * Wraps the system calls for writing files so that short transfers and interrupted calls are dealt
 * with here. Reads and writes name their position and leave the descriptor's own offset alone.
 * Failures come back as false with nothing undone, so the caller decides what to restore.
 */
#include "platform/core/FileSteps.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

Descriptor::~Descriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool Descriptor::Close() {
    const int fd = fd_;
    // Cleared first, so that the destructor does not close the number again, which may by then
    // belong to another file.
    fd_ = -1;
    return ::close(fd) == 0;
}

AnsiString FolderOf(const AnsiString& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == AnsiString::npos) {
        return ".";
    }
    // "/a" gives "/", "/a/b" gives "/a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolder(const AnsiString& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) {
        ::fsync(fd.Get());
    }
}

bool ReserveSpace(int fd, off_t size) {
    // A zero length is answered here because fallocate rejects it. KEEP_SIZE leaves the file's
    // visible size as it was.
    if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) {
        return true;
    }
    if (errno != EOPNOTSUPP) {
        return false;
    }
    // A file system that cannot reserve: at least the growth must fit in its free space.
    struct stat info {};
    struct statvfs disk {};
    return ::fstat(fd, &info) == 0 && ::fstatvfs(fd, &disk) == 0 &&
           size - info.st_size <= static_cast<off_t>(disk.f_bavail * disk.f_frsize);
}

namespace {

bool WriteAllAt(int fd, std::string_view bytes, off_t at) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (written < 0 && errno != EINTR) {
            return false;
        }
        if (written > 0) {
            // A write may take only part of the bytes; the rest follows from where it stopped.
            bytes.remove_prefix(static_cast<std::size_t>(written));
            at += written;
        }
    }
    return true;
}

} // namespace

bool WriteAllAt(int fd, std::string_view bytes) {
    return WriteAllAt(fd, bytes, 0);
}

bool CopyBytes(int from, off_t fromAt, int to, off_t toAt, off_t size) {
    // A piece at a time, so that a file of any size is copied in little memory.
    std::vector<char> piece(static_cast<std::size_t>(std::min<off_t>(size, 1 << 20)));
    for (off_t done = 0; done < size;) {
        const std::size_t want = static_cast<std::size_t>(
            std::min<off_t>(size - done, static_cast<off_t>(piece.size())));
        const ssize_t got = ::pread(from, piece.data(), want, fromAt + done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes read means that the source ended before `size` was reached.
        if (got <= 0 ||
            !WriteAllAt(to, {piece.data(), static_cast<std::size_t>(got)}, toAt + done)) {
            return false;
        }
        done += got;
    }
    return true;
}
