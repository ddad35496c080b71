#pragma once

#include "platform/core/AnsiString.h"

#include <cstddef>
#include <string_view>

// Whole text files as raw bytes. File names are UTF-8 (the system's encoding); messages name
// the file by its full path.

// Reads the file's bytes, at most maxBytes of them, without ever waiting for a writer: regular
// files, block and character devices are read (a device only as far as it has data at hand);
// a FIFO, a socket or a folder is refused. Raises EFOpenError "Cannot open file %s" when the
// file cannot be opened or read.
AnsiString ReadTextFile(const AnsiString& fileName, std::size_t maxBytes);

// Writes the bytes as the file's whole content. An existing regular file is replaced only once
// the new content is written and flushed in full, keeping its permissions; a symbolic link
// stays a link and its target is replaced, unless the link lies in a sticky folder everyone may
// write and belongs to neither the folder's owner nor us (the system's link protection). The
// replacement keeps the old file's extended attributes and access control lists. Devices and
// FIFOs take the bytes as they come. Files in a folder where no new file can be made, files
// whose owner, group or attributes a new file could not keep and files with further hard links
// are written in place, after the disk space for them is reserved and a copy of the old content
// is on disk (OldContentCopy.h): a write that fails puts the old content back at once, and one
// cut short by SIGKILL or a power loss is undone by the next start or the next save of the file.
// A termination signal that arrives meanwhile takes effect after the save, so a regular file
// holds its old content or its new one whatever happens.
// Raises EFCreateError "Cannot create file %s" when the file cannot be created or replaced (a
// file to write in place must also be readable, for its copy), EWriteError "Stream write error"
// when the bytes, or the copy of the old ones, cannot all be written; nothing of the attempt is
// left behind.
void WriteTextFile(const AnsiString& fileName, std::string_view bytes);
