/*
 * Runs the built converter as a child process and checks its exit status, its output, its messages
 * and the files it rewrites. The fixture gives a test its own folder under /tmp; Start feeds the
 * child from a file there and sends both outputs to files there, Finish waits for the child and
 * reads them back, and Run is the two in a row. Tests that interrupt a rewrite use Start alone, so
 * that they can act while the child is alive. The names of these exchange files are fixed, so a
 * test must finish one child before it starts the next. The statuses expected are 0 for success, 1
 * when an input failed and 2 for wrong usage.
 */
#include "cli/Filter.h"
#include "convert/Commands.h"
#include "tests/support/KillMidRewrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one finished run left behind. The status stays -1 when a signal ended the child; 125 means
// that privileges could not be dropped and 126 that execv failed, both set in Start before the
// program itself runs.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, with no error raised, so a missing file
// shows only where some content is expected.
std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Replaces the content of an existing file without changing its inode, so its hard links see the
// new bytes too. The temporary stream closes at the end of the statement, so everything is written
// before a child can be started. The length comes from the view, so NUL bytes are kept.
void Write(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

struct Options {
    std::vector<std::pair<std::string, std::string>> environment;
    bool unprivileged = false; // as "nobody" when the tests run as root, so permissions bind
    fs::path appendTo = {};    // standard output appended to this file instead
    bool traced = false;       // stopped before it starts, for KillOnceResized
};

class FilterProgram : public testing::Test {
  protected:
    FilterProgram() {
        // mkdtemp replaces the X's in this very array, so it has to be a writable copy and not a
        // pointer to a literal.
        char name[] = "/tmp/tesvar-convert-test.XXXXXX";
        folder_ = ::mkdtemp(name);
        fs::permissions(folder_, fs::perms::all); // for the run without privileges
    }
    ~FilterProgram() override { fs::remove_all(folder_); }

    fs::path File(const std::string& name, std::string_view bytes) {
        Write(folder_ / name, bytes);
        return folder_ / name;
    }

    // Blocks until the child has ended, so its files are complete when the Outcome is returned.
    Outcome Run(const std::vector<std::string>& arguments, std::string_view input = {},
                const Options& options = {}) {
        return Finish(Start(arguments, input, options));
    }

    // Returns as soon as the child is forked. The caller has to wait for it, normally through
    // Finish, before reading its output. The arguments leave out the program name, which is added
    // here.
    pid_t Start(const std::vector<std::string>& arguments, std::string_view input = {},
                const Options& options = {}) {
        // Input and output pass through files rather than pipes: the child cannot block on a full
        // pipe, and the test need not write and read at the same time. The files are rewritten by
        // each run, except that "stdout" is left alone when appendTo is set.
        const fs::path in = File("stdin", input), out = folder_ / "stdout",
                       err = folder_ / "stderr";
        const pid_t child = ::fork();
        // This branch ends in execv or _exit, so the child never returns into the test framework
        // as a second copy of the test run.
        if (child == 0) {
            // All three descriptors are opened before the user is changed below, so an
            // unprivileged run can use files that only root could open.
            const int inFd = ::open(in.c_str(), O_RDONLY);
            // Without O_CREAT the file to append to must already exist. The "stdout" file is then
            // not touched, so Outcome::out says nothing about such a run.
            const int outFd = options.appendTo.empty()
                                  ? ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666)
                                  : ::open(options.appendTo.c_str(), O_WRONLY | O_APPEND);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            ::dup2(inFd, 0);
            ::dup2(outFd, 1);
            ::dup2(errFd, 2);
            // The locale of the machine would otherwise choose the language of the messages; with
            // these four gone a test gets English unless it sets one of them itself.
            for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
                ::unsetenv(variable);
            }
            // The copies of rewrites in place go to a state folder of the test's own.
            ::setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1);
            // Applied after the defaults above and overwriting them, so a test can bring back a
            // locale or choose another XDG_STATE_HOME.
            for (const auto& [name, value] : options.environment) {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
            // The group goes first: once the user is no longer root, setgid would be refused. When
            // the tests do not run as root the switch is skipped and the child keeps the user it
            // has.
            if (options.unprivileged && ::geteuid() == 0 &&
                (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                ::_exit(125);
            }
            // The pointers refer to strings owned by the child's copy of the arguments, which stay
            // alive until execv replaces the process.
            std::vector<char*> argv{const_cast<char*>(FILTER_PROGRAM)};
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            // execv finds the end of the list by this null pointer.
            argv.push_back(nullptr);
            // The last step before execv, so the descriptors, environment and user are already
            // settled when the child stops for its tracer.
            if (options.traced) {
                AwaitTracer();
            }
            ::execv(FILTER_PROGRAM, argv.data());
            ::_exit(126);
        }
        return child;
    }

    // Waits first and reads afterwards, since the files may be incomplete while the child is
    // running. It also reaps the child, so it must be called once for each child.
    Outcome Finish(pid_t child) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // WEXITSTATUS has a meaning only after a normal exit, hence -1 for a child ended by a
        // signal.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Contents(folder_ / "stdout"),
                Contents(folder_ / "stderr")};
    }

    fs::path folder_;
};

// Copies the bytes of a u8 literal unchanged. An escape such as \xff stays one raw byte, which
// lets the cases hold invalid UTF-8. A view made from a literal ends at its first NUL, so a NUL
// has to be joined on separately.
std::string Utf8(std::u8string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

TEST_F(FilterProgram, CommandsInBothEncodingsGiveExactBytes) {
    // Strings with a NUL inside carry their length: "ghbdtn", NUL, 0xEF, CR and LF make 6 + 1 + 1
    // + 2 = 10 bytes. In that case the swap goes both ways, g to 0xEF (п) and 0xEF to g. A
    // character the target code page lacks becomes "?" in raw mode, while in UTF-8 foreign
    // characters and broken bytes pass through as they were.
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        std::string expected;
    } cases[] = {
        {{"swap-layouts"}, Utf8(u8"ghbdtn 😀\xff\r\n"), Utf8(u8"привет 😀\xff\r\n")},
        {{"1", "--encoding", "raw"},
         std::string("ghbdtn\0\xEF\r\n", 10),
         std::string("\xEF\xF0\xE8\xE2\xE5\xF2\0g\r\n", 10)},
        {{"rus-to-eng"}, Utf8(u8"руддщ") + '\0' + Utf8(u8"мир"), std::string("hello\0vbh", 9)},
        {{"3", "--encoding=raw"}, "ghbdtn", "\xEF\xF0\xE8\xE2\xE5\xF2"},
        {{"swap-case"}, Utf8(u8"кОЛЯ Қ é\xC0\xAF"), Utf8(u8"Коля Қ é\xC0\xAF")},
        {{"dos-to-win", "--encoding", "raw"},
         "\x8F\xE0\xA8\xA2\xA5\xE2\xC4",
         "\xCF\xF0\xE8\xE2\xE5\xF2?"},
        {{"6", "--encoding", "raw"}, "\xCF\xF0\xE8\xE2\xE5\xF2\xAB", "\x8F\xE0\xA8\xA2\xA5\xE2?"},
        // In UTF-8 the 866 bytes are read and written as 1251, as on the clipboard.
        {{"win-to-dos"}, Utf8(u8"Привет ─😀"), Utf8(u8"ЏаЁўҐв ─😀")},
        {{"5"}, Utf8(u8"ЏаЁўҐв\xE2\x94"), Utf8(u8"Привет\xE2\x94")},
        {{"translit"}, Utf8(u8"Щука, 中\x80"), Utf8(u8"Shuka, 中\x80")},
        {{"8", "--encoding", "raw"}, "\xCC\xE8\xF0 \xFF", "M u P    9I "},
        {{"lookalike"}, Utf8(u8"Мир 😀"), Utf8(u8"M u P    😀")},
        {{"translit"}, "", ""},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run(c.arguments, c.input);
        EXPECT_EQ(outcome.status, 0) << c.arguments[0] << outcome.err;
        EXPECT_EQ(outcome.out, c.expected) << c.arguments[0];
    }
}

// Read from a file, the pieces are full, so the cut falls where the test puts it: inside a
// two-byte letter, between letters, inside a four-byte character.
TEST_F(FilterProgram, CharactersCutByAPieceEdgeConvertWhole) {
    const std::string tail = Utf8(u8"пр😀иве€т");
    const std::string expectedTail = Utf8(u8"gh😀bdt€n");
    // The first piece holds "before" bytes of the tail. With 1 or 3 the cut splits п or р, with 2
    // or 4 it falls after one of them, with 5, 6 or 7 it lies inside the four bytes of the emoji,
    // and with 8 right after it.
    for (std::size_t before = 1; before <= 8; ++before) {
        std::string input(PieceSize - before, 'x');
        input += tail;
        std::string expected;
        // The x key carries ч, so each byte of the filling becomes two and the output is nearly
        // twice as long as the input.
        for (std::size_t i = 0; i < PieceSize - before; ++i) {
            expected += Utf8(u8"ч");
        }
        expected += expectedTail;
        const Outcome outcome = Run({"swap-layouts", File("cut", input)});
        EXPECT_EQ(outcome.status, 0);
        // A comparison inside EXPECT_TRUE prints only the position of the cut on failure, not two
        // texts of a whole piece and more.
        EXPECT_TRUE(outcome.out == expected) << before;
    }
}

TEST_F(FilterProgram, FilesInTurnAndStandardInput) {
    const fs::path first = File("first", "ghbdtn\n");
    const fs::path second = File("second", "vbh");
    // The dash stands for standard input at its place in the list. The results are joined with
    // nothing between them: "привет\n", then "и " from "b ", then "мир".
    const Outcome outcome = Run({"1", first, "-", second}, "b ");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, Utf8(u8"привет\nи мир"));
}

TEST_F(FilterProgram, AMissingFileIsNamedAndTheOthersAreStillConverted) {
    const fs::path first = File("first", "ghbdtn ");
    const fs::path missing = folder_ / "missing";
    const fs::path last = File("last", "vbh");
    const Outcome outcome = Run({"1", first, missing, last});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, Utf8(u8"привет мир"));
    EXPECT_NE(outcome.err.find(missing.string()), std::string::npos) << outcome.err;

    // The first run wrote only to standard output, so both files still hold their Latin text and
    // the same arguments can be repeated in place.
    const Outcome inPlace = Run({"-i", "1", first, missing, last});
    EXPECT_EQ(inPlace.status, 1);
    EXPECT_EQ(Contents(first), Utf8(u8"привет "));
    EXPECT_EQ(Contents(last), Utf8(u8"мир"));
    EXPECT_NE(inPlace.err.find(missing.string()), std::string::npos) << inPlace.err;
}

TEST_F(FilterProgram, InPlaceKeepsEveryByteAndThePermissions) {
    const std::string original = std::string("ghbdtn\0\r\n\xFF", 10);
    const fs::path file = File("text", original);
    // Mode 0640 is one that a file newly created with ordinary defaults would not have, so a
    // replacement that forgot to copy the mode would show.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const Outcome outcome = Run({"--in-place", "swap-layouts", file});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    // The file grows from 10 to 16 bytes: six letters take two bytes each, and the NUL, CR, LF and
    // invalid 0xFF follow unchanged.
    EXPECT_EQ(Contents(file), Utf8(u8"привет") + std::string("\0\r\n\xFF", 4));
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FilterProgram, InPlaceLeavesAFileItCannotWriteIntact) {
    const fs::path readOnly = File("read-only", "ghbdtn");
    // The folder is open to everybody, so a new file could be renamed over this one. The file's
    // own mode is what has to stop the rewrite, and root would ignore that mode, hence the
    // unprivileged run.
    fs::permissions(readOnly,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path writable = File("writable", "ghbdtn");
    fs::permissions(writable, fs::perms::all);
    const Outcome outcome =
        Run({"-i", "1", readOnly, writable}, {}, {.environment = {}, .unprivileged = true});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(Contents(readOnly), "ghbdtn");
    EXPECT_EQ(Contents(writable), Utf8(u8"привет"));
    EXPECT_NE(outcome.err.find(readOnly.string()), std::string::npos) << outcome.err;

    // A device has no content to put back: refused rather than read without end.
    const Outcome device = Run({"-i", "1", "/dev/zero"});
    EXPECT_EQ(device.status, 1);
    EXPECT_NE(device.err.find("/dev/zero"), std::string::npos) << device.err;
}

TEST_F(FilterProgram, UsageErrorsExitWithTwoAndConvertNothing) {
    const fs::path file = File("text", "ghbdtn");
    // The number is computed, so it stays one past the last command when commands are added. In
    // the last case the file is valid and only the dash is wrong with -i; the check after the loop
    // shows that the file was not converted before the refusal.
    const std::vector<std::string> cases[] = {
        {},
        {std::to_string(convert::Commands().size() + 1)},
        {"swap"},
        {"--bogus", "1"},
        {"1", "--encoding", "latin1"},
        {"1", "--encoding"},
        {"-i", "1"},
        {"-i", "1", file, "-"},
    };
    for (const auto& arguments : cases) {
        // Input is supplied on purpose: a run that converted in spite of the error would show it
        // on standard output.
        const Outcome outcome = Run(arguments, "ghbdtn");
        EXPECT_EQ(outcome.status, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("--help"), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(Contents(file), "ghbdtn");
}

TEST_F(FilterProgram, OptionsEndAtDoubleDash) {
    const fs::path file = File("-i", "ghbdtn");
    const fs::path before = fs::current_path();
    // The child inherits the working folder, so the bare argument "-i" names the file just made.
    // The fixture's own paths are absolute and do not depend on the change.
    fs::current_path(folder_);
    const Outcome outcome = Run({"1", "--", "-i"});
    fs::current_path(before);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, Utf8(u8"привет"));
    // Unchanged content shows that the "-i" after the double dash was read as a file name and not
    // as the in-place option.
    EXPECT_EQ(Contents(file), "ghbdtn");
}

TEST_F(FilterProgram, RecodingAndTheOtherLayoutsGiveExactBytes) {
    // The layout decides what a key means: "ghbdsn" gives "привіт" with ua and "привыт" with ru,
    // because the s key carries і or ы. Options are accepted both as two arguments and joined by
    // an equals sign. The repair case mixes a garbled word with a correct one on the same line,
    // and the correct one must survive.
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        std::string expected;
    } cases[] = {
        {{"recode", "--from", "utf-8", "--to", "koi8-r"},
         Utf8(u8"Привет€"),
         "\xF0\xD2\xC9\xD7\xC5\xD4?"},
        {{"recode", "--from=koi8-u", "--to=cp866"}, "\xA4\xB4\xC1", "\xF3\xF2\xA0"},
        {{"recode", "--from", "cp1251", "--to", "utf-8"},
         "\xCF\xF0\xE8\xE2\xE5\xF2",
         Utf8(u8"Привет")},
        {{"swap-layouts", "--layout", "ua"}, Utf8(u8"ghbdsn `\\|"), Utf8(u8"привіт 'ґҐ")},
        {{"swap-layouts", "--layout", "ua"}, Utf8(u8"привіт"), "ghbdsn"},
        {{"1", "--layout=by"}, Utf8(u8",tkfhecm ghsdbnfyyt"), Utf8(u8"беларусь прывітанне")},
        {{"swap-layouts", "--layout", "ru"}, "ghbdsn", Utf8(u8"привыт")},
        {{"translit", "--scheme", "icao"}, Utf8(u8"Юлия 😀"), Utf8(u8"Iuliia 😀")},
        {{"7", "--scheme=gost-b", "--reverse"}, "Shhuka, S``ezd", Utf8(u8"Щука, Съезд")},
        {{"repair"}, Utf8(u8"РџСЂРёРІРµС‚, Привет!\n"), Utf8(u8"Привет, Привет!\n")},
        // The same commands by the names the shortcut file gives them.
        {{"translit-icao"}, Utf8(u8"Юлия 😀"), Utf8(u8"Iuliia 😀")},
        {{"translit-gost-b-reverse"}, "Shhuka, S``ezd", Utf8(u8"Щука, Съезд")},
        {{"swap-layouts-ua"}, Utf8(u8"ghbdsn `\\|"), Utf8(u8"привіт 'ґҐ")},
        {{"eng-to-ua", "--encoding", "raw"}, "ghbdsn", "\xEF\xF0\xE8\xE2\xB3\xF2"},
        {{"by-to-eng"}, Utf8(u8"прывітанне ўсім"), "ghsdbnfyyt ocbv"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run(c.arguments, c.input);
        EXPECT_EQ(outcome.status, 0) << testing::PrintToString(c.arguments) << outcome.err;
        EXPECT_EQ(outcome.out, c.expected) << testing::PrintToString(c.arguments);
    }
}

// Read from a file, the pieces are full: a letter cut by the edge still recodes whole.
TEST_F(FilterProgram, RecodingFromUtf8KeepsACutLetterForTheNextPiece) {
    // One byte is left in the first piece, so it takes the first half of ё and the next piece
    // starts with the second half. In cp866 the two letters are the single bytes 0xF1 and 0xA6.
    std::string input(PieceSize - 1, 'x');
    input += Utf8(u8"ёж");
    const Outcome outcome = Run({"recode", "--from", "utf-8", "--to", "cp866", File("cut", input)});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.out == std::string(PieceSize - 1, 'x') + "\xF1\xA6");
}

// The chain on standard error with --explain; lost letters there always, the text left.
TEST_F(FilterProgram, RepairTellsWhatItFound) {
    const std::string input = Utf8(u8"Ïðèâåò, ìèð!\nР?СЂРёРІРµС‚\n");
    const Outcome explained = Run({"repair", "--explain"}, input);
    EXPECT_EQ(explained.status, 0);
    EXPECT_EQ(explained.out, Utf8(u8"Привет, мир!\nР?СЂРёРІРµС‚\n"));
    EXPECT_NE(explained.err.find(Utf8(u8"line 1: cp1251 → read as cp1252")), std::string::npos)
        << explained.err;
    EXPECT_NE(explained.err.find(Utf8(u8"line 2: letters lost")), std::string::npos);
    const Outcome quiet = Run({"repair"}, input);
    EXPECT_EQ(quiet.out, explained.out);
    EXPECT_EQ(quiet.err.find("read as"), std::string::npos);
}

TEST_F(FilterProgram, OptionsOfTheOtherCommandsAreChecked) {
    // An option is refused where it does not belong or lacks its partner: recode needs both --from
    // and --to, --reverse needs a scheme that can be read backwards (gost-b can, gost-a cannot),
    // and a command name that already includes a scheme or layout takes no option for it.
    const std::vector<std::string> cases[] = {
        {"recode", "--from", "utf-8"},
        {"recode", "--from", "utf-8", "--to", "latin1"},
        {"1", "--from", "utf-8", "--to", "cp866"},
        {"swap-layouts", "--layout", "de"},
        {"translit", "--layout", "ua"},
        {"translit", "--scheme", "morse"},
        {"translit", "--reverse"},
        {"translit", "--scheme", "gost-a", "--reverse"},
        {"translit", "--scheme", "icao", "--encoding", "raw"},
        {"translit-icao", "--encoding", "raw"},
        {"translit-icao", "--scheme", "icao"},
        {"swap-layouts-ua", "--layout", "ua"},
        {"recode", "--from", "utf-8", "--to", "cp866", "--scheme", "icao"},
        {"1", "--explain"},
    };
    for (const auto& arguments : cases) {
        const Outcome outcome = Run(arguments, "ghbdtn");
        EXPECT_EQ(outcome.status, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("--help"), std::string::npos) << outcome.err;
    }
}

// The variable that forces an instruction path: each path gives the same bytes on a text long
// enough for the vector loops; a name of no path is reported and the fastest path still converts.
TEST_F(FilterProgram, EveryForcedVectorPathGivesTheSameBytes) {
    // The lines mix one-, two- and four-byte characters with an invalid 0xC0. They are 30, 31 or
    // 32 bytes long as the number grows, so the characters shift against any fixed block size; the
    // whole is 9490 bytes.
    std::string input;
    for (int line = 0; line < 300; ++line) {
        input += Utf8(u8"Щука ghbdtn 😀 ЁЖ\xC0 ");
        input += std::to_string(line);
        input += "\r\n";
    }
    for (const char* command : {"swap-layouts", "translit", "lookalike"}) {
        // The run without the variable is the reference, so this test compares the paths with each
        // other. Whether the bytes are right is the matter of the exact cases above.
        const Outcome chosen = Run({command}, input);
        ASSERT_EQ(chosen.status, 0) << chosen.err;
        for (const char* path : {"Plain", "Avx2", "Avx512", "Sse9"}) {
            const Outcome forced =
                Run({command}, input, {.environment = {{"TESVAR_VECTOR_PATH", path}}});
            EXPECT_EQ(forced.status, 0) << path;
            EXPECT_TRUE(forced.out == chosen.out) << command << " on " << path;
            if (std::string_view(path) == "Sse9") {
                EXPECT_NE(forced.err.find("TESVAR_VECTOR_PATH=Sse9"), std::string::npos)
                    << forced.err;
            }
        }
    }
}

// The messages come from the catalogue the build compiles, found beside the program.
TEST_F(FilterProgram, HelpAndMessagesFollowTheLocaleAndVersionNamesTheProgram) {
    // The cases fix the precedence: LC_ALL wins over LC_MESSAGES, which wins over LANG. Thus
    // LC_ALL=C brings English back under a Russian LANG, and ru_UA shows that the territory does
    // not matter.
    const struct {
        std::vector<std::pair<std::string, std::string>> environment;
        const char* help;
        const char* error;
    } cases[] = {
        {{}, "Usage: tesvar-convert", "tesvar-convert: unknown command 'bogus'\nTry"},
        {{{"LANG", "ru_RU.UTF-8"}},
         "Использование: tesvar-convert",
         "tesvar-convert: неизвестная команда «bogus»\nСправка: tesvar-convert --help\n"},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "C"}}, "Usage: tesvar-convert", "unknown command"},
        {{{"LANG", "C.UTF-8"}, {"LC_MESSAGES", "ru_UA.UTF-8"}}, "Использование", "неизвестная"},
    };
    for (const auto& c : cases) {
        const Outcome help = Run({"--help"}, {}, {.environment = c.environment});
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.starts_with(c.help)) << help.out;
        const Outcome wrong = Run({"bogus"}, {}, {.environment = c.environment});
        EXPECT_EQ(wrong.status, 2);
        EXPECT_TRUE(wrong.err.starts_with("tesvar-convert: ")) << wrong.err;
        EXPECT_NE(wrong.err.find(c.error), std::string::npos) << wrong.err;
    }
    for (const auto& language :
         {std::vector<std::pair<std::string, std::string>>{}, {{"LANG", "ru_RU.UTF-8"}}}) {
        const std::string help = Run({"--help"}, {}, {.environment = language}).out;
        for (const convert::Command& command : convert::Commands()) {
            // The two spaces after the name end it, so the entry for swap-layouts is not mistaken
            // for that of swap-layouts-ua.
            const std::string line =
                std::to_string(command.number) + "  " + std::string(command.name) + "  ";
            const std::size_t at = help.find(line);
            ASSERT_NE(at, std::string::npos) << help;
            // In Russian the line is the catalogue's translation.
            const bool english = help.find(command.summary, at + line.size()) != std::string::npos;
            // Works in both directions: the English summary must be present without a locale and
            // absent under the Russian one, so a command whose summary was not translated fails
            // here.
            EXPECT_EQ(english, language.empty()) << help;
        }
    }
    const Outcome version = Run({"1", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("tesvar-convert ")) << version.out;
}

// Every wrong usage is told in Russian under a Russian locale: a message left out of the
// catalogue would come in English.
TEST_F(FilterProgram, EveryUsageErrorIsTranslated) {
    const std::vector<std::string> cases[] = {
        {},
        {"bogus"},
        {"1", "--bogus"},
        {"1", "--encoding"},
        {"1", "--encoding", "latin1"},
        {"-i", "1"},
        {"-i", "1", "-"},
        {"1", "--layout"},
        {"1", "--layout", "de"},
        {"recode", "--from", "utf-8"},
        {"1", "--from", "utf-8", "--to", "cp866"},
        {"recode", "--from", "utf-8", "--to", "latin1"},
        {"translit", "--layout", "ua"},
        {"1", "--explain"},
        {"translit", "--reverse"},
        {"translit", "--scheme", "morse"},
    };
    for (const auto& arguments : cases) {
        const Outcome outcome = Run(arguments, {}, {.environment = {{"LANG", "ru_RU.UTF-8"}}});
        EXPECT_EQ(outcome.status, 2) << testing::PrintToString(arguments);
        // Only the first line is examined. The hint about --help that follows is Russian itself
        // and would hide a message left in English.
        const std::string message = outcome.err.substr(0, outcome.err.find('\n'));
        // Russian letters take two bytes starting with 0xD0 or 0xD1 in UTF-8.
        EXPECT_NE(message.find_first_of("\xD0\xD1"), std::string::npos) << message;
    }
}

// A file that must stay the same file (it has a second name, or lies in a folder we may not
// write) on a disk without room for its new content keeps its old content whole.
TEST_F(FilterProgram, InPlaceOnAFullDiskKeepsTheOldContent) {
    const fs::path disk = folder_ / "disk";
    fs::create_directory(disk);
    // Mounting normally needs root, so elsewhere the test is skipped. The disk holds 524288 bytes.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k,mode=0777") != 0) {
        GTEST_SKIP() << "needs the right to mount a small file system";
    }
    // Two files of this size leave at most 124288 bytes free, while the converted text needs
    // 400000.
    const std::string old(200000, 'f'); // every letter becomes two bytes of UTF-8
    Write(disk / "linked", old);
    fs::permissions(disk / "linked", fs::perms::all);
    fs::create_hard_link(disk / "linked", disk / "second");
    fs::create_directory(disk / "locked");
    Write(disk / "locked" / "text", old);
    fs::permissions(disk / "locked" / "text", fs::perms::all);
    // Neither the owner nor others may write in the folder, so the unprivileged run can create no
    // new file beside the text and has to rewrite the file itself.
    fs::permissions(disk / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    for (const fs::path& file : {disk / "linked", disk / "locked" / "text"}) {
        const Outcome outcome =
            Run({"-i", "1", file}, {}, {.environment = {}, .unprivileged = true});
        EXPECT_EQ(outcome.status, 1) << file;
        EXPECT_NE(outcome.err.find("Stream write error"), std::string::npos) << outcome.err;
        EXPECT_TRUE(Contents(file) == old) << file << ": " << Contents(file).size();
    }
    EXPECT_TRUE(Contents(disk / "second") == old);

    // Room for the new content but none for a copy of the old one, beside the file or in the
    // state folder: refused, and nothing changed or left behind.
    fs::remove(disk / "linked");
    // Both names have to go before the space of the shared content is freed.
    fs::remove(disk / "second");
    fs::permissions(disk / "locked", fs::perms::owner_all);
    fs::remove_all(disk / "locked");
    // swap-case keeps one byte per letter here, so the new content fits where the old one lies. A
    // copy needs another 300000 bytes, and at most 224288 are free.
    const std::string big(300000, 'f');
    Write(disk / "big", big);
    fs::permissions(disk / "big", fs::perms::all);
    fs::create_hard_link(disk / "big", disk / "big-second");
    // The state folder is placed on the same small disk, so the second place for a copy has no
    // room either.
    fs::create_directory(disk / "state");
    fs::permissions(disk / "state", fs::perms::all);
    const Outcome noCopy =
        Run({"-i", "swap-case", disk / "big"}, {},
            {.environment = {{"XDG_STATE_HOME", disk / "state"}}, .unprivileged = true});
    EXPECT_EQ(noCopy.status, 1);
    EXPECT_NE(noCopy.err.find("Stream write error"), std::string::npos) << noCopy.err;
    EXPECT_TRUE(Contents(disk / "big") == big);
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(disk)) {
        names.push_back(fs::relative(entry.path(), disk));
    }
    std::sort(names.begin(), names.end());
    // The empty Tesvar folder may remain, but no partial copy. The checks made since the mount are
    // EXPECT, which carry on after a failure, so a failed one still lets the disk be unmounted
    // before the fixture removes the folder.
    EXPECT_EQ(names, (std::vector<std::string>{"big", "big-second", "state", "state/Tesvar"}));
    ::umount2(disk.c_str(), MNT_DETACH);
}

// Ended while it rewrites a file, the program leaves the file with its old or its new content
// and no temporary file beside it.
TEST_F(FilterProgram, InPlaceEndedByATerminationSignalLeavesOldOrNewContent) {
    // 8388608 letters, 16777216 bytes once converted: enough work for the signal to have a chance
    // of arriving in the middle.
    const std::string old(8 << 20, 'f');
    std::string converted;
    while (converted.size() < 2 * old.size()) {
        converted += Utf8(u8"а");
    }
    // A file with a single name may be replaced by a new one, while a file with a second name has
    // to be rewritten where it is, so both ways of saving are interrupted.
    for (const bool secondName : {false, true}) {
        const fs::path work = folder_ / (secondName ? "linked" : "single");
        fs::create_directory(work);
        Write(work / "text", old);
        std::vector<std::string> expectedNames{"text"};
        if (secondName) {
            fs::create_hard_link(work / "text", work / "second");
            expectedNames.insert(expectedNames.begin(), "second");
        }
        // The watch is set before the child starts, otherwise its first change could be missed.
        // IN_CREATE reports a new file in the folder and IN_MODIFY a write into an existing one.
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(::inotify_add_watch(watch, work.c_str(), IN_CREATE | IN_MODIFY), 0);
        const pid_t child = Start({"-i", "1", work / "text"});
        // The first change in the folder: the rewrite has begun.
        pollfd changed{watch, POLLIN, 0};
        // Waits a minute at most. After a timeout the test fails but goes on, so the child is
        // still ended and reaped. The pid stays valid for kill even if the child has already
        // exited, because it is not reaped until Finish.
        EXPECT_EQ(::poll(&changed, 1, 60000), 1);
        ::kill(child, SIGTERM);
        Finish(child);
        ::close(watch);
        const std::string now = Contents(work / "text");
        // The moment of the signal is not controlled, so either content is right. A mixture or a
        // shortened text is not, and the size printed on failure tells which one it was.
        EXPECT_TRUE(now == old || now == converted) << secondName << ": " << now.size();
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work)) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expectedNames);
    }
}

// Killed with SIGKILL in the middle of rewriting a file that must stay the same file, a run
// leaves the old content on disk (beside the file, or in the state folder when the file's
// folder takes no new file); the next run puts it back byte for byte and names the file.
TEST_F(FilterProgram, InPlaceKilledHalfWayIsUndoneByTheNextRun) {
    const std::string old(4 << 20, 'f');
    fs::create_directory(folder_ / "linked");
    Write(folder_ / "linked" / "text", old);
    fs::create_hard_link(folder_ / "linked" / "text", folder_ / "linked" / "second");
    fs::create_directory(folder_ / "locked");
    Write(folder_ / "locked" / "text", old);
    fs::permissions(folder_ / "locked" / "text", fs::perms::all);
    fs::permissions(folder_ / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    // The unprivileged run's state folder must be its own to be used.
    fs::create_directory(folder_ / "nobody-state");
    // The program makes its Tesvar folder in here as the unprivileged user, which needs write
    // permission for others.
    fs::permissions(folder_ / "nobody-state", fs::perms::all);
    // The linked file lies in a folder that takes new files, so its copy is expected beside it.
    // The locked folder takes none, so there the copy is expected in the state folder.
    const struct {
        fs::path file;
        bool unprivileged;
        fs::path state;
        fs::path copyFolder;
        std::vector<std::string> leftBeside;
    } cases[] = {
        {folder_ / "linked" / "text",
         false,
         folder_ / "state",
         folder_ / "linked",
         {"second", "text"}},
        {folder_ / "locked" / "text",
         true,
         folder_ / "nobody-state",
         folder_ / "nobody-state" / "Tesvar",
         {"text"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const pid_t child = Start({"-i", "1", c.file}, {},
                                  {.environment = {{"XDG_STATE_HOME", c.state}},
                                   .unprivileged = c.unprivileged,
                                   .traced = true});
        ASSERT_TRUE(KillOnceResized(child, c.file, static_cast<off_t>(old.size()), [&] {
            // The copy: the old content and a line or two that name its file.
            std::vector<fs::path> copies;
            // fs::equivalent compares the file itself and not its name, so the second hard link is
            // left out too. The copy must be larger than the old content because of the lines
            // added to it.
            for (const auto& entry : fs::directory_iterator(c.copyFolder)) {
                if (entry.is_regular_file() && !fs::equivalent(entry.path(), c.file) &&
                    entry.file_size() > old.size()) {
                    copies.push_back(entry.path());
                }
            }
            // A failed ASSERT leaves only this lambda; the test goes on after it.
            ASSERT_EQ(copies.size(), 1u);
            // The copy holds the user's text, so no other user may read it, even when the original
            // is open to all.
            EXPECT_EQ(fs::status(copies[0]).permissions(),
                      fs::perms::owner_read | fs::perms::owner_write);
        }));
        // Shows that the kill came while the file was changed; otherwise the next run would have
        // nothing to undo.
        EXPECT_NE(Contents(c.file).size(), old.size());

        // The next run converts an unrelated file, so the undo must not depend on the damaged file
        // being named again. It needs the same state folder and the same user, and its own work
        // has to succeed as usual.
        const Outcome next =
            Run({"1", File("other", "ghbdtn")}, {},
                {.environment = {{"XDG_STATE_HOME", c.state}}, .unprivileged = c.unprivileged});
        EXPECT_EQ(next.status, 0);
        EXPECT_EQ(next.out, Utf8(u8"привет"));
        EXPECT_EQ(next.err, "tesvar-convert: " + c.file.string() +
                                ": an interrupted rewrite was undone, the old content is back\n");
        EXPECT_TRUE(Contents(c.file) == old);
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(c.file.parent_path())) {
            beside.push_back(entry.path().filename());
        }
        std::sort(beside.begin(), beside.end());
        EXPECT_EQ(beside, c.leftBeside);
        // is_empty throws when the folder does not exist, so the linked case must have used the
        // state folder too, although its copy lay beside the file. Nothing may remain there, or a
        // later run could find the same rewrite again.
        EXPECT_TRUE(fs::is_empty(c.state / "Tesvar"));
    }
}

// A file replaced after its rewrite was cut short is not the file the copy belongs to: nothing
// is written into it, and the copy stays where the message says.
TEST_F(FilterProgram, AnInterruptedRewriteOfAFileSinceReplacedKeepsTheCopyAndSaysWhere) {
    const std::string old(1 << 20, 'f');
    const fs::path file = File("text", old);
    // The second name forces a rewrite of the same file. It also keeps the old inode in use after
    // the removal below, so the new file cannot be given the same number and pass for the old one.
    fs::create_hard_link(file, folder_ / "second");
    struct stat info {};
    // The inode number is taken before the file is removed, since the name of the kept copy is
    // built from it.
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    const pid_t child = Start({"-i", "1", file}, {}, {.traced = true});
    ASSERT_TRUE(KillOnceResized(child, file, static_cast<off_t>(old.size())));
    fs::remove(file);
    Write(file, "a new file");

    const fs::path kept = folder_ / (".tesvar-old-" + std::to_string(info.st_ino));
    // Even a run that only prints the version looks for interrupted rewrites first and reports
    // them.
    const Outcome next = Run({"--version"});
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.err, "tesvar-convert: " + file.string() +
                            ": an interrupted rewrite could not be undone, the old content is "
                            "kept in " +
                            kept.string() + "\n");
    EXPECT_EQ(Contents(file), "a new file");
    // Searched for rather than compared, because the copy also holds the lines that name its file.
    EXPECT_NE(Contents(kept).find(old), std::string::npos);
}

// Appending the output to a file that is also read would read the output back until the disk
// is full: such an input is refused, the others are converted.
TEST_F(FilterProgram, AnInputThatIsTheOutputIsRefused) {
    const fs::path file = File("text", "ghbdtn ");
    const fs::path other = File("other", "vbh");
    const Outcome outcome =
        Run({"1", file, other}, {}, {.environment = {}, .unprivileged = false, .appendTo = file});
    EXPECT_EQ(outcome.status, 1);
    // The refused file keeps its own text and gains only the result of the other input, appended
    // at its end.
    EXPECT_EQ(Contents(file), "ghbdtn " + Utf8(u8"мир"));
    EXPECT_NE(outcome.err.find(file.string() + ": input file is output file"), std::string::npos)
        << outcome.err;

    // Start writes "vbh" into the "stdin" file and then opens that same file for appending, so the
    // child's standard input and output are one file.
    const Outcome standardInput = Run(
        {"1"}, "vbh", {.environment = {}, .unprivileged = false, .appendTo = folder_ / "stdin"});
    EXPECT_EQ(standardInput.status, 1);
    EXPECT_EQ(Contents(folder_ / "stdin"), "vbh");
    EXPECT_NE(standardInput.err.find("standard input: input file is output file"),
              std::string::npos)
        << standardInput.err;
}

} // namespace
