#pragma once

#include "platform/core/AnsiString.h"

#include <string_view>
#include <sys/types.h>

// The small steps a safe save is made of, shared by the save and by the copy of the old
// content that a rewrite in place keeps.

// Closes the descriptor on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded (a deferred write error shows here).
    bool Close();

  private:
    int fd_;
};

AnsiString FolderOf(const AnsiString& path);

// Flushes a folder's entries to disk, so that a file made, renamed or removed stays so.
void SyncFolder(const AnsiString& folder);

// Makes sure the disk holds room for `size` bytes of the file before a byte of it changes.
bool ReserveSpace(int fd, off_t size);

// Writes all the bytes at the start of the file; false when a write fails.
bool WriteAllAt(int fd, std::string_view bytes);

// Copies `size` bytes from `from` at `fromAt` to `to` at `toAt`; false when the source ends
// before or a read or write fails.
bool CopyBytes(int from, off_t fromAt, int to, off_t toAt, off_t size);
