#include "platform/core/TextFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileSteps.h"
#include "platform/core/OldContentCopy.h"
#include "platform/core/WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

AnsiString FullPath(const AnsiString& fileName) {
    if (fileName.empty() || fileName.front() == '/') {
        return fileName;
    }
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) == nullptr) {
        return fileName;
    }
    return AnsiString(folder) + "/" + fileName;
}

[[noreturn]] void RaiseOpenError(const AnsiString& fileName) {
    throw EFOpenError("Cannot open file " + FullPath(fileName));
}

[[noreturn]] void RaiseCreateError(const AnsiString& fileName) {
    throw EFCreateError("Cannot create file " + FullPath(fileName));
}

[[noreturn]] void RaiseWriteError() {
    throw EWriteError("Stream write error");
}

constexpr std::size_t kReadChunk = 64 * 1024;

AnsiString NameOf(const AnsiString& path) {
    return path.substr(path.rfind('/') + 1);
}

// A link that the system's link protection would not let us follow: in a sticky folder that
// everyone may write (such as /tmp), planted by someone who owns neither the folder nor is us.
bool IsPlantedLink(const AnsiString& link, const struct stat& linkInfo) {
    struct stat folder {};
    return ::stat(FolderOf(link).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
           (folder.st_mode & S_IWOTH) != 0 && linkInfo.st_uid != folder.st_uid &&
           linkInfo.st_uid != ::geteuid();
}

// The file a path finally names after following its symbolic links, so that a link chosen as
// the target stays a link. A loop is left for the open to report; a planted link is refused.
AnsiString FollowLinks(const AnsiString& fileName) {
    AnsiString path = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            break;
        }
        if (IsPlantedLink(path, info)) {
            RaiseCreateError(fileName);
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) == sizeof target) {
            break;
        }
        const AnsiString link(target, static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
    return path;
}

// A new file beside the target, made with the given permissions (less the umask); -1 with
// errno set when the folder takes no new file.
int CreateSibling(const AnsiString& target, mode_t mode, AnsiString& siblingName) {
    static std::mt19937 random{std::random_device{}()};
    const AnsiString prefix = FolderOf(target) + "/." + NameOf(target).substr(0, 200) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        siblingName = prefix + std::to_string(random() % 1000000);
        const int fd =
            ::open(siblingName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Writes into an open file that is empty already or is not a file (a device, a FIFO).
void WriteInPlace(Descriptor& fd, std::string_view bytes) {
    if (!WriteAll(fd.Get(), bytes) || !fd.Close()) {
        RaiseWriteError();
    }
}

// Holds back the signals that end a program while a file is between its old and its new
// content; one that arrives meanwhile takes effect once the file is whole again.
class TerminationDeferred {
  public:
    TerminationDeferred() {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
            sigaddset(&ending, signal);
        }
        ::pthread_sigmask(SIG_BLOCK, &ending, &previous_);
    }
    ~TerminationDeferred() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    TerminationDeferred(const TerminationDeferred&) = delete;
    TerminationDeferred& operator=(const TerminationDeferred&) = delete;

  private:
    sigset_t previous_;
};

// Rewrites a file that must stay the same file. The disk space of the longer content is
// reserved first and the old content is copied to disk, so that neither a write that fails
// half-way nor a writer killed half-way costs the old content.
void RewriteInPlace(const AnsiString& fileName, const AnsiString& target, std::string_view bytes) {
    Descriptor fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
    struct stat info {};
    if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0) {
        RaiseCreateError(fileName);
    }
    if (!ReserveSpace(fd.Get(), std::max(info.st_size, static_cast<off_t>(bytes.size())))) {
        RaiseWriteError();
    }
    OldContentCopy old(fd.Get(), info, FullPath(target), FullPath(fileName));
    if (!WriteAllAt(fd.Get(), bytes) ||
        ::ftruncate(fd.Get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd.Get()) != 0) {
        if (old.PutBack(fd.Get())) {
            old.Discard();
        }
        RaiseWriteError();
    }
    // A close that fails keeps the copy: the next start puts the old content back.
    if (!fd.Close()) {
        RaiseWriteError();
    }
    old.Discard();
}

// Copies the old file's extended attributes (the user's own, access control lists, ...) onto
// the new file; false when one of them cannot be read or given to it.
bool CopyAttributes(const AnsiString& from, int to) {
    ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
    if (size < 0) {
        return errno == ENOTSUP; // a file system without attributes: nothing to keep
    }
    AnsiString names(static_cast<std::size_t>(size), '\0');
    size = ::llistxattr(from.c_str(), names.data(), names.size());
    if (size < 0) {
        return false;
    }
    names.resize(static_cast<std::size_t>(size));
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        ssize_t length = ::lgetxattr(from.c_str(), name, nullptr, 0);
        AnsiString value(static_cast<std::size_t>(std::max<ssize_t>(length, 0)), '\0');
        if (length >= 0) {
            length = ::lgetxattr(from.c_str(), name, value.data(), value.size());
        }
        if (length < 0 ||
            ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0) != 0) {
            return false;
        }
    }
    return true;
}

// A new file takes the old one's place unnoticed only with the old one's owner, group and
// extended attributes (which the system lets us give it as root or as the owner) and when the
// old one has no other name.
bool TakesPlaceOf(int sibling, const AnsiString& oldName, const struct stat& old) {
    return old.st_nlink == 1 && ::fchown(sibling, old.st_uid, old.st_gid) == 0 &&
           ::fchmod(sibling, old.st_mode & 07777) == 0 && CopyAttributes(oldName, sibling);
}

// Writes the new content beside the target and moves it over the target only when it is
// complete, so that a full disk leaves the old file as it was.
void ReplaceWhole(const AnsiString& fileName, const AnsiString& target, Descriptor& sibling,
                  const AnsiString& siblingName, std::string_view bytes) {
    const bool written = WriteAll(sibling.Get(), bytes) && ::fsync(sibling.Get()) == 0;
    if (!sibling.Close() || !written) {
        ::unlink(siblingName.c_str());
        RaiseWriteError();
    }
    if (::rename(siblingName.c_str(), target.c_str()) != 0) {
        ::unlink(siblingName.c_str());
        RaiseCreateError(fileName);
    }
    SyncFolder(FolderOf(target));
}

} // namespace

AnsiString ReadTextFile(const AnsiString& fileName, std::size_t maxBytes) {
    // Without O_NONBLOCK a FIFO would wait here for a writer.
    const Descriptor fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 ||
        !(S_ISREG(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))) {
        RaiseOpenError(fileName);
    }
    // A regular file is read in one go: its size and one byte more to see its end.
    std::size_t capacity = kReadChunk;
    if (S_ISREG(info.st_mode)) {
        capacity = static_cast<std::size_t>(info.st_size) + 1;
    }
    AnsiString bytes(std::min(capacity, maxBytes), '\0');
    std::size_t filled = 0;
    while (filled < maxBytes) {
        if (filled == bytes.size()) {
            bytes.resize(std::min(maxBytes, std::max(2 * bytes.size(), kReadChunk)));
        }
        const ssize_t got = ::read(fd.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got == 0 || errno == EAGAIN) {
            break; // the end, or all that a device has at hand
        } else if (errno != EINTR) {
            RaiseOpenError(fileName);
        }
    }
    bytes.resize(filled);
    return bytes;
}

void WriteTextFile(const AnsiString& fileName, std::string_view bytes) {
    const AnsiString target = FollowLinks(fileName);
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        RaiseCreateError(fileName);
    }
    if (exists && !S_ISREG(old.st_mode)) {
        // A device or a FIFO takes the bytes as they come; O_NONBLOCK refuses a FIFO
        // without a reader instead of waiting for one.
        Descriptor fd(
            ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
        if (!fd.Valid() || ::fcntl(fd.Get(), F_SETFL, 0) != 0) {
            RaiseCreateError(fileName);
        }
        WriteInPlace(fd, bytes);
        return;
    }
    const TerminationDeferred deferred;
    // An existing file must be writable by us, as if it were opened for writing.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        RaiseCreateError(fileName);
    }
    AnsiString siblingName;
    Descriptor sibling(CreateSibling(target, exists ? old.st_mode & 0666 : 0666, siblingName));
    if (sibling.Valid()) {
        if (!exists || TakesPlaceOf(sibling.Get(), target, old)) {
            ReplaceWhole(fileName, target, sibling, siblingName, bytes);
            return;
        }
        sibling.Close();
        ::unlink(siblingName.c_str());
    } else if (errno != EACCES && errno != EPERM && errno != EROFS) {
        RaiseCreateError(fileName);
    }
    // A write-protected folder, or a file that must stay the same file: it is written itself.
    if (!exists) {
        RaiseCreateError(fileName);
    }
    RewriteInPlace(fileName, target, bytes);
}
