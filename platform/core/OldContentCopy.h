#pragma once

#include "platform/core/AnsiString.h"

#include <sys/stat.h>
#include <vector>

// The old content of a file that is rewritten in place, kept on disk until the new content is
// complete, so that a writer killed half-way or a power loss costs nothing: the next start of
// either program, or the next rewrite of the file, puts the old content back.
//
// The copy lies beside the file when that folder takes new files, else in the user's state
// folder ($XDG_STATE_HOME or ~/.local/state)/Tesvar, made 0700; the copy itself is 0600, as the
// old content may be private. It names the file it belongs to (device, inode, full path), and
// its writer holds a lock on it for as long as it lives, which tells a dead writer's copy from
// a live one. The state folder also holds a link to a copy beside its file, so that a start
// finds it.
class OldContentCopy {
  public:
    // Copies the content of `file` (open for reading and writing, with `info` from fstat),
    // whose full path is `target`, and flushes the copy to disk. A copy left by a dead writer
    // of the same file is put back first and raises EFCreateError naming fileName, which also
    // is raised when a live writer rewrites the file now or the file cannot be read; the save
    // given is not made, as it may come from the half-written content. Raises EWriteError when
    // no place has room for the copy, EFCreateError when neither takes a new file.
    OldContentCopy(int file, const struct stat& info, const AnsiString& target,
                   const AnsiString& fileName);
    // Keeps the copy when it was not discarded: the file may be half-written.
    ~OldContentCopy();
    OldContentCopy(const OldContentCopy&) = delete;
    OldContentCopy& operator=(const OldContentCopy&) = delete;

    // Writes the old content back into the file and flushes it; false when that fails.
    bool PutBack(int file) const;
    // Removes the copy once the file holds whole content again.
    void Discard();

  private:
    int fd_ = -1;
    AnsiString path_;
    AnsiString link_; // in the state folder, to a copy beside the file; empty when none
    off_t contentAt_ = 0;
    off_t size_ = 0;
};

// A rewrite that a dead writer left unfinished, as a start found it.
struct UnfinishedRewrite {
    AnsiString file;     // full path of the file rewritten
    AnsiString keptCopy; // where the old content still is when it could not be put back; else empty
};

// Puts back the old content of every rewrite whose writer died, as listed in the state folder,
// and tells which files they were. Rewrites still under way are left alone.
std::vector<UnfinishedRewrite> RollBackUnfinishedRewrites();
