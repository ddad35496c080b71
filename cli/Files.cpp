/*
 * Runs a filter over the named files, either streaming them to standard output or rewriting each
 * in place, and tells of rewrites that an earlier run left unfinished. A problem with one input is
 * reported, remembered in the status and does not stop the others; a failed write to standard
 * output does end the run.
 */
#include "cli/Files.h"

#include "cli/Messages.h"

#include "platform/core/Exceptions.h"
#include "platform/core/OldContentCopy.h"
#include "platform/core/TextFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Report(const std::string& name, const std::string& problem) {
    std::cerr << "tesvar-convert: " << name << ": " << problem << '\n';
}

// Closes the descriptor of an opened file on every way out.
class InputFile {
  public:
    explicit InputFile(const std::string& name)
        : fd_(name == "-" ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC)),
          owned_(name != "-") {}
    ~InputFile() {
        // Standard input was not opened here and stays open; a failed open left -1, which there is
        // no descriptor to close for.
        if (owned_ && fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor a second time.
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int Get() const { return fd_; }

  private:
    int fd_;
    bool owned_;
};

// Reading a file that the output goes to would read the output back for ever (`>> f`).
bool IsTheOutput(int input) {
    struct stat in {
    }, out{};
    // Device and inode together identify a file, so the output is recognised under another path or
    // through a hard link too. Only a regular file counts: a terminal may well be both input and
    // output. If either fstat fails, the answer is no.
    return ::fstat(input, &in) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) &&
           in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

} // namespace

int ConvertToOutput(const Filter& filter, const std::vector<std::string>& files) {
    const std::vector<std::string> inputs = files.empty() ? std::vector<std::string>{"-"} : files;
    int status = 0;
    for (const std::string& name : inputs) {
        const InputFile input(name);
        if (input.Get() >= 0 && IsTheOutput(input.Get())) {
            Report(name == "-" ? Tr("standard input") : name, Tr("input file is output file"));
            status = 1;
            continue;
        }
        // A file that did not open skips both IsTheOutput and ConvertStream, so the errno reported
        // below is the one open left.
        const StreamFailure failure = input.Get() < 0
                                          ? StreamFailure::Read
                                          : ConvertStream(filter, input.Get(), STDOUT_FILENO);
        if (failure == StreamFailure::Write) {
            Report(Tr("standard output"), std::strerror(errno));
            // The remaining inputs would go to the same output, so there is no point in trying
            // them.
            return 1;
        }
        if (failure == StreamFailure::Read) {
            Report(name == "-" ? Tr("standard input") : name, std::strerror(errno));
            status = 1;
        }
    }
    return status;
}

int RewriteFiles(const Filter& filter, const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& name : files) {
        // A device or a FIFO has no content to put back.
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file is accepted. When stat itself
        // fails, the file is left for the read below.
        if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            Report(name, Tr("not a regular file"));
            status = 1;
            continue;
        }
        // Whole, because a file that must keep its identity is rewritten where it lies.
        try {
            // Writing comes last, so an exception from the reading or the conversion skips it, and
            // the loop goes on with the next file.
            const AnsiString text = ReadTextFile(name, SIZE_MAX);
            std::string result;
            filter.Convert(text, result);
            WriteTextFile(name, result);
        } catch (const std::exception& failure) {
            Report(name, failure.what());
            status = 1;
        }
    }
    return status;
}

// Nothing is returned, so even a rewrite that could not be undone leaves the exit status alone.
void RollBackUnfinishedRewritesTold() {
    for (const UnfinishedRewrite& rewrite : RollBackUnfinishedRewrites()) {
        Report(rewrite.file,
               rewrite.keptCopy.empty()
                   ? Tr("an interrupted rewrite was undone, the old content is back")
                   : Tr("an interrupted rewrite could not be undone, the old content is kept in %s",
                        rewrite.keptCopy));
    }
}
