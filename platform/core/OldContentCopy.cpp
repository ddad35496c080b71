#include "platform/core/OldContentCopy.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileSteps.h"
#include "platform/core/WriteAll.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The copy starts with a mark that turns from incomplete to complete only once the whole old
// content is on disk: a copy still marked incomplete belongs to a file not yet touched.
constexpr char kIncomplete = '-';
constexpr char kComplete = '+';

AnsiString StateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return AnsiString(state) + "/Tesvar";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return AnsiString(home) + "/.local/state/Tesvar";
    }
    const passwd* user = ::getpwuid(::geteuid());
    return user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/'
               ? AnsiString(user->pw_dir) + "/.local/state/Tesvar"
               : AnsiString();
}

void MakeFolders(const AnsiString& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno == ENOENT && FolderOf(folder) != folder) {
        MakeFolders(FolderOf(folder));
        ::mkdir(folder.c_str(), 0700);
    }
}

// The state folder, made when missing; false when it is not a folder of ours.
bool MakePrivateFolder(const AnsiString& folder) {
    MakeFolders(folder);
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() &&
           ((info.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0);
}

// The state folder's entry of a file: its copy, or a link to the copy beside the file.
AnsiString EntryName(const AnsiString& state, const struct stat& file) {
    return state + "/old-" + std::to_string(file.st_dev) + "-" + std::to_string(file.st_ino);
}

// By inode, so that a rewrite through any of the file's names in the folder finds it.
AnsiString BesideName(const AnsiString& target, const struct stat& file) {
    return FolderOf(target) + "/.tesvar-old-" + std::to_string(file.st_ino);
}

struct Record {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    AnsiString file;
    off_t contentAt = 0;
    bool complete = false;
};

AnsiString HeaderOf(const struct stat& file, const AnsiString& target) {
    return kIncomplete + AnsiString("tesvar old content ") + std::to_string(file.st_dev) + " " +
           std::to_string(file.st_ino) + " " + std::to_string(file.st_size) + " " +
           std::to_string(target.size()) + "\n" + target + "\n";
}

std::optional<Record> ReadRecord(int fd) {
    AnsiString head(PATH_MAX + 128, '\0');
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    head.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    const std::size_t lineEnd = head.find('\n');
    if (lineEnd == AnsiString::npos) {
        return std::nullopt;
    }
    const AnsiString line = head.substr(1, lineEnd - 1);
    unsigned long long device = 0, inode = 0;
    long long size = 0;
    std::size_t pathLength = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "tesvar old content %llu %llu %lld %zu%n", &device, &inode, &size,
                    &pathLength, &used) != 4 ||
        static_cast<std::size_t>(used) != line.size() || lineEnd + pathLength + 2 > head.size() ||
        head[lineEnd + pathLength + 1] != '\n') {
        return std::nullopt;
    }
    return Record{static_cast<dev_t>(device),
                  static_cast<ino_t>(inode),
                  static_cast<off_t>(size),
                  head.substr(lineEnd + 1, pathLength),
                  static_cast<off_t>(lineEnd + pathLength + 2),
                  head.front() == kComplete};
}

bool PutBackInto(int file, int copy, const Record& record) {
    return ReserveSpace(file, record.size) &&
           CopyBytes(copy, record.contentAt, file, 0, record.size) &&
           ::ftruncate(file, record.size) == 0 && ::fsync(file) == 0;
}

void Remove(const AnsiString& copy, const AnsiString& link) {
    ::unlink(copy.c_str());
    if (!link.empty()) {
        ::unlink(link.c_str());
    }
    SyncFolder(FolderOf(copy));
}

enum class Found { Nothing, Busy, Restored, Kept };

struct Settled {
    Found found = Found::Nothing;
    AnsiString file;
    AnsiString copy;
};

// Finishes what a dead writer left at `entry` (a copy, or the state folder's link to one): a
// complete copy goes back into its file, an incomplete one is dropped, as its file was not
// touched yet. A copy whose writer lives is left alone.
Settled Settle(const AnsiString& entry) {
    struct stat entryInfo {};
    if (::lstat(entry.c_str(), &entryInfo) != 0) {
        return {};
    }
    AnsiString copy = entry;
    AnsiString link;
    if (S_ISLNK(entryInfo.st_mode)) {
        char to[PATH_MAX];
        const ssize_t length = ::readlink(entry.c_str(), to, sizeof to);
        if (length <= 0 || static_cast<std::size_t>(length) == sizeof to) {
            return {};
        }
        link = entry;
        copy.assign(to, static_cast<std::size_t>(length));
    }
    Descriptor fd(::open(copy.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!fd.Valid()) {
        if (errno == ENOENT && !link.empty()) {
            ::unlink(link.c_str()); // its copy went, the link stayed
        }
        return {};
    }
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        return {Found::Busy, {}, {}};
    }
    // Only a copy of ours, still under its name (not finished by another start meanwhile).
    struct stat copyInfo {
    }, named{};
    if (::fstat(fd.Get(), &copyInfo) != 0 || !S_ISREG(copyInfo.st_mode) ||
        copyInfo.st_uid != ::geteuid() || copyInfo.st_nlink == 0 ||
        ::lstat(copy.c_str(), &named) != 0 || named.st_ino != copyInfo.st_ino ||
        named.st_dev != copyInfo.st_dev) {
        return {};
    }
    const std::optional<Record> record = ReadRecord(fd.Get());
    if (!record || !record->complete) {
        Remove(copy, link);
        return {};
    }
    Descriptor file(::open(record->file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    struct stat fileInfo {};
    if (copyInfo.st_size != record->contentAt + record->size || !file.Valid() ||
        ::fstat(file.Get(), &fileInfo) != 0 || fileInfo.st_dev != record->device ||
        fileInfo.st_ino != record->inode || !PutBackInto(file.Get(), fd.Get(), *record)) {
        return {Found::Kept, record->file, copy};
    }
    Remove(copy, link);
    return {Found::Restored, record->file, {}};
}

} // namespace

OldContentCopy::OldContentCopy(int file, const struct stat& info, const AnsiString& target,
                               const AnsiString& fileName) {
    const AnsiString state = StateFolder();
    const AnsiString entry = state.empty() ? AnsiString() : EntryName(state, info);
    const AnsiString beside = BesideName(target, info);
    const AnsiString refused = "Cannot create file " + fileName;
    for (const AnsiString& earlier : {entry, beside}) {
        const Settled settled = earlier.empty() ? Settled{} : Settle(earlier);
        switch (settled.found) {
        case Found::Nothing:
            break;
        case Found::Busy:
            throw EFCreateError(refused + ": it is being rewritten");
        case Found::Restored:
            throw EFCreateError(refused +
                                ": its interrupted rewrite was undone, its old content is back");
        case Found::Kept:
            throw EFCreateError(refused +
                                ": the old content of its interrupted rewrite is kept in " +
                                settled.copy);
        }
    }
    const bool stateUsable = !state.empty() && MakePrivateFolder(state);
    const AnsiString header = HeaderOf(info, target);
    bool madeOne = false; // a copy made but not filled: the disk is full
    for (const AnsiString& place : {beside, stateUsable ? entry : AnsiString()}) {
        if (place.empty()) {
            continue;
        }
        const int fd = ::open(place.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        struct stat copyInfo {};
        // A start that found the copy before its lock was taken may have removed it.
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &copyInfo) != 0 ||
            copyInfo.st_nlink == 0) {
            if (fd >= 0) {
                ::close(fd);
            }
            continue;
        }
        // Listed before a byte is copied, so that a start finds even a copy cut short.
        if (place == beside && stateUsable && ::symlink(beside.c_str(), entry.c_str()) == 0) {
            link_ = entry;
            SyncFolder(state);
        }
        const char complete = kComplete;
        if (WriteAll(fd, header) &&
            CopyBytes(file, 0, fd, static_cast<off_t>(header.size()), info.st_size) &&
            ::fsync(fd) == 0 && ::pwrite(fd, &complete, 1, 0) == 1 && ::fsync(fd) == 0) {
            SyncFolder(FolderOf(place));
            fd_ = fd;
            path_ = place;
            contentAt_ = static_cast<off_t>(header.size());
            size_ = info.st_size;
            return;
        }
        Remove(place, link_);
        link_.clear();
        ::close(fd);
        madeOne = true;
    }
    if (madeOne) {
        throw EWriteError("Stream write error");
    }
    throw EFCreateError(refused);
}

OldContentCopy::~OldContentCopy() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool OldContentCopy::PutBack(int file) const {
    return CopyBytes(fd_, contentAt_, file, 0, size_) && ::ftruncate(file, size_) == 0 &&
           ::fsync(file) == 0;
}

void OldContentCopy::Discard() {
    Remove(path_, link_);
    ::close(fd_);
    fd_ = -1;
}

std::vector<UnfinishedRewrite> RollBackUnfinishedRewrites() {
    std::vector<UnfinishedRewrite> found;
    const AnsiString state = StateFolder();
    DIR* folder = state.empty() ? nullptr : ::opendir(state.c_str());
    if (folder == nullptr) {
        return found;
    }
    std::vector<AnsiString> entries;
    while (const dirent* entry = ::readdir(folder)) {
        if (AnsiString(entry->d_name).starts_with("old-")) {
            entries.push_back(state + "/" + entry->d_name);
        }
    }
    ::closedir(folder);
    for (const AnsiString& entry : entries) {
        const Settled settled = Settle(entry);
        if (settled.found == Found::Restored || settled.found == Found::Kept) {
            found.push_back({settled.file, settled.copy});
        }
    }
    return found;
}
