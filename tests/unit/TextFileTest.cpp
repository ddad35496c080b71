// Whole files as raw bytes: what is read, what refuses to be read, and that a failed save
// leaves the old file as it was.
#include "platform/core/TextFile.h"
#include "platform/core/OldContentCopy.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/KillMidRewrite.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TextFileTest : public testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/tesvar-textfile-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder_ = name;
        // The copies a rewrite in place keeps go to a state folder of the test's own.
        char state[] = "/tmp/tesvar-textfile-state-XXXXXX";
        ASSERT_NE(::mkdtemp(state), nullptr);
        state_ = state;
        ::setenv("XDG_STATE_HOME", state, 1);
    }
    void TearDown() override {
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
        fs::remove_all(state_);
        ::unsetenv("XDG_STATE_HOME");
    }

    AnsiString PathOf(const char* name) const { return (folder_ / name).string(); }

    std::vector<AnsiString> Entries() const {
        std::vector<AnsiString> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // What the state folder holds: links to copies beside their files, and copies.
    std::vector<AnsiString> StateEntries() const {
        std::vector<AnsiString> names;
        if (fs::exists(state_ / "Tesvar")) {
            for (const auto& entry : fs::directory_iterator(state_ / "Tesvar")) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    fs::path folder_;
    fs::path state_;
};

TEST_F(TextFileTest, EveryByteValueSurvivesWriteAndRead) {
    const AnsiString bytes = AllBytes() + AllBytes();
    const AnsiString path = PathOf("bytes.txt");
    WriteTextFile(path, bytes);
    EXPECT_EQ(GetFile(path), bytes);
    EXPECT_EQ(ReadTextFile(path, 1 << 20), bytes);
    WriteTextFile(path, "");
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(ReadTextFile(path, 1 << 20), "");
}

TEST_F(TextFileTest, ReadingStopsAtTheLimit) {
    const AnsiString path = PathOf("long.txt");
    PutFile(path, AnsiString(5000, 'x'));
    EXPECT_EQ(ReadTextFile(path, 4001), AnsiString(4001, 'x'));
    // An endless device gives no more than asked for.
    EXPECT_EQ(ReadTextFile("/dev/zero", 1001).size(), 1001u);
}

TEST_F(TextFileTest, WhatCannotBeReadRaisesOpenErrorWithTheFullPath) {
    const AnsiString fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const AnsiString socketPath = PathOf("socket");
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 1), 0);

    // A FIFO without a writer must not make the program wait, with a writer neither.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    for (const AnsiString& path : {PathOf("missing.txt"), fifo, socketPath, folder_.string()}) {
        EXPECT_EQ(MessageOf<EFOpenError>([&] { ReadTextFile(path, 100); }),
                  "Cannot open file " + path);
    }
    ::close(writer);
    ::close(server);

    const AnsiString here = fs::current_path().string();
    fs::current_path(folder_);
    EXPECT_EQ(MessageOf<EFOpenError>([] { ReadTextFile("missing.txt", 100); }),
              "Cannot open file " + PathOf("missing.txt"));
    fs::current_path(here);
}

TEST_F(TextFileTest, SavingReplacesTheContentAndKeepsPermissions) {
    const AnsiString path = PathOf("kept.txt");
    PutFile(path, "an older and longer text");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteTextFile(path, "new\r\n");
    EXPECT_EQ(GetFile(path), "new\r\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), std::vector<AnsiString>{"kept.txt"});
}

TEST_F(TextFileTest, ALinkStaysALinkAndItsTargetIsReplaced) {
    fs::create_directory(folder_ / "real");
    const AnsiString target = PathOf("real/target.txt");
    PutFile(target, "old");
    fs::create_symlink("real/target.txt", folder_ / "link.txt");
    WriteTextFile(PathOf("link.txt"), "new");
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.txt"));
    EXPECT_EQ(GetFile(target), "new");

    // A link to a file not there yet creates the file it names.
    fs::create_symlink("real/later.txt", folder_ / "dangling.txt");
    WriteTextFile(PathOf("dangling.txt"), "made");
    EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.txt"));
    EXPECT_EQ(GetFile(PathOf("real/later.txt")), "made");
}

TEST_F(TextFileTest, WhatCannotBeCreatedRaisesCreateError) {
    PutFile(PathOf("plain.txt"), "x");
    fs::create_directory(folder_ / "folder");
    const AnsiString fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A path through a file, a folder, a FIFO without a reader (must not wait for one).
    for (const AnsiString& path : {PathOf("plain.txt/inner.txt"), PathOf("folder"), fifo}) {
        EXPECT_EQ(MessageOf<EFCreateError>([&] { WriteTextFile(path, "text"); }),
                  "Cannot create file " + path);
    }
    EXPECT_EQ(GetFile(PathOf("plain.txt")), "x");
    EXPECT_EQ(Entries(), (std::vector<AnsiString>{"fifo", "folder", "plain.txt"}));
}

TEST_F(TextFileTest, AFullDiskLeavesTheOldFileAsItWas) {
    const AnsiString path = PathOf("precious.txt");
    PutFile(path, "precious");
    const AnsiString message = RunInChild(
        [&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            WriteTextFile(path, AnsiString(10000, 'y'));
        },
        ChildUser::Same);
    EXPECT_EQ(message, "Stream write error");
    EXPECT_EQ(GetFile(path), "precious");
    EXPECT_EQ(Entries(), std::vector<AnsiString>{"precious.txt"});

    // With a second name the file is rewritten in place: a write that fails half-way puts the
    // old content back.
    fs::create_hard_link(path, folder_ / "second.txt");
    EXPECT_EQ(RunInChild(
                  [&] {
                      ::signal(SIGXFSZ, SIG_IGN);
                      const rlimit limit{4096, 4096};
                      ::setrlimit(RLIMIT_FSIZE, &limit);
                      WriteTextFile(path, AnsiString(10000, 'y'));
                  },
                  ChildUser::Same),
              "Stream write error");
    EXPECT_EQ(GetFile(PathOf("second.txt")), "precious");
}

TEST_F(TextFileTest, PermissionsDecideAsForAnUnprivilegedUser) {
    fs::permissions(folder_, fs::perms::all);
    const AnsiString readOnly = PathOf("readonly.txt");
    PutFile(readOnly, "untouched");
    fs::permissions(readOnly,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(RunInChild([&] { WriteTextFile(readOnly, "new"); }, ChildUser::Unprivileged),
              "Cannot create file " + readOnly);
    EXPECT_EQ(GetFile(readOnly), "untouched");

    // A writable file in a write-protected folder is written in place, its old content kept
    // in the state folder meanwhile; a new one fails.
    fs::permissions(state_, fs::perms::all);
    fs::create_directory(folder_ / "locked");
    const AnsiString inLocked = PathOf("locked/open.txt");
    PutFile(inLocked, "old");
    fs::permissions(inLocked, fs::perms::all);
    const fs::perms readAndEnter = fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(folder_ / "locked", readAndEnter);
    EXPECT_EQ(RunInChild([&] { WriteTextFile(inLocked, "in place"); }, ChildUser::Unprivileged),
              "");
    EXPECT_EQ(GetFile(inLocked), "in place");
    const AnsiString fresh = PathOf("locked/fresh.txt");
    EXPECT_EQ(RunInChild([&] { WriteTextFile(fresh, "x"); }, ChildUser::Unprivileged),
              "Cannot create file " + fresh);
    EXPECT_FALSE(fs::exists(fresh));
    fs::permissions(folder_ / "locked", fs::perms::owner_all);
}

// Where a new file could not take the old one's place unnoticed, the old file is rewritten:
// another user's file that we may write (in a shared folder, a sticky one included), and a
// file with a second name.
TEST_F(TextFileTest, AFileThatMustStayTheSameFileIsWrittenInPlace) {
    fs::permissions(folder_, fs::perms::all);
    fs::create_directory(folder_ / "sticky");
    fs::permissions(folder_ / "sticky", fs::perms::all | fs::perms::sticky_bit);
    for (const AnsiString& path : {PathOf("shared.txt"), PathOf("sticky/shared.txt")}) {
        PutFile(path, "old");
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::group_write |
                                  fs::perms::others_read | fs::perms::others_write);
        EXPECT_EQ(RunInChild([&] { WriteTextFile(path, "new"); }, ChildUser::Unprivileged), "")
            << path;
        EXPECT_EQ(GetFile(path), "new") << path;
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, ::geteuid()) << path;
    }

    const AnsiString linked = PathOf("linked.txt");
    PutFile(linked, "old");
    fs::create_hard_link(linked, folder_ / "second-name.txt");
    WriteTextFile(linked, "new");
    EXPECT_EQ(GetFile(PathOf("second-name.txt")), "new");
    EXPECT_EQ(Entries(),
              (std::vector<AnsiString>{"linked.txt", "second-name.txt", "shared.txt", "sticky"}));
    EXPECT_EQ(StateEntries(), std::vector<AnsiString>{});
}

// Killed while it rewrites a file with a second name, a save leaves the old content on disk,
// for us alone, beside the file and listed in the state folder; the next start, or the next
// save of that file, puts it back byte for byte and says so.
TEST_F(TextFileTest, ARewriteKilledHalfWayIsUndoneByTheNextStartOrSave) {
    AnsiString old;
    while (old.size() < (3 << 20)) {
        old += AllBytes();
    }
    const AnsiString path = PathOf("linked.txt");
    for (const bool byStart : {true, false}) {
        SCOPED_TRACE(byStart ? "undone by a start" : "undone by a save");
        PutFile(path, old);
        fs::create_hard_link(path, folder_ / "second.txt");
        const pid_t child = ::fork();
        if (child == 0) {
            AwaitTracer();
            WriteTextFile(path, AnsiString(5 << 20, 'n'));
            ::_exit(0);
        }
        struct stat file {};
        ASSERT_EQ(::stat(path.c_str(), &file), 0);
        const fs::path copy = folder_ / (".tesvar-old-" + std::to_string(file.st_ino));
        const fs::path link =
            state_ / "Tesvar" /
            ("old-" + std::to_string(file.st_dev) + "-" + std::to_string(file.st_ino));
        ASSERT_TRUE(KillOnceResized(child, path, static_cast<off_t>(old.size()), [&] {
            EXPECT_EQ(fs::status(copy).permissions(),
                      fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(fs::status(state_ / "Tesvar").permissions(), fs::perms::owner_all);
            EXPECT_EQ(fs::read_symlink(link), copy);
            // While its writer lives, a rewrite is neither undone nor joined by another.
            if (byStart) {
                EXPECT_TRUE(RollBackUnfinishedRewrites().empty());
            } else {
                EXPECT_EQ(MessageOf<EFCreateError>([&] { WriteTextFile(path, "other"); }),
                          "Cannot create file " + path + ": it is being rewritten");
            }
            EXPECT_TRUE(fs::exists(copy));
        }));
        ASSERT_NE(fs::file_size(path), old.size());

        if (byStart) {
            const std::vector<UnfinishedRewrite> undone = RollBackUnfinishedRewrites();
            ASSERT_EQ(undone.size(), 1u);
            EXPECT_EQ(undone[0].file, path);
            EXPECT_EQ(undone[0].keptCopy, "");
            EXPECT_TRUE(RollBackUnfinishedRewrites().empty());
        } else {
            // Not saved: the text to save may come from the half-written file.
            EXPECT_EQ(MessageOf<EFCreateError>([&] { WriteTextFile(path, "new"); }),
                      "Cannot create file " + path +
                          ": its interrupted rewrite was undone, its old content is back");
        }
        EXPECT_TRUE(GetFile(path) == old);
        EXPECT_EQ(Entries(), (std::vector<AnsiString>{"linked.txt", "second.txt"}));
        EXPECT_EQ(StateEntries(), std::vector<AnsiString>{});
        fs::remove(folder_ / "second.txt");
    }
}

AnsiString AttributeOf(const AnsiString& path, const char* name) {
    char value[256];
    const ssize_t length = ::getxattr(path.c_str(), name, value, sizeof value);
    return length < 0 ? "(none)" : AnsiString(value, static_cast<std::size_t>(length));
}

// An access list granting user 4242 read access: the kernel's binary form of
// "user::rw-,user:4242:r--,group::r--,mask::r--,other::r--".
AnsiString ReadAccessFor4242() {
    AnsiString list;
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            list.push_back(static_cast<char>(v >> (8 * i)));
        }
    };
    const auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        put32(tag | static_cast<std::uint32_t>(perm) << 16);
        put32(id);
    };
    put32(2);
    entry(0x01, 6, 0xFFFFFFFF);
    entry(0x02, 4, 4242);
    entry(0x04, 4, 0xFFFFFFFF);
    entry(0x10, 4, 0xFFFFFFFF);
    entry(0x20, 4, 0xFFFFFFFF);
    return list;
}

TEST_F(TextFileTest, SavingKeepsExtendedAttributesAndAccessLists) {
    const AnsiString path = PathOf("annotated.txt");
    PutFile(path, "old");
    const AnsiString acl = ReadAccessFor4242();
    if (::setxattr(path.c_str(), "user.note", "keep me", 7, 0) != 0 ||
        ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
        GTEST_SKIP() << "the temporary folder's file system takes no extended attributes";
    }
    WriteTextFile(path, "new");
    EXPECT_EQ(GetFile(path), "new");
    EXPECT_EQ(AttributeOf(path, "user.note"), "keep me");
    EXPECT_EQ(AttributeOf(path, "system.posix_acl_access"), acl);
    EXPECT_EQ(Entries(), std::vector<AnsiString>{"annotated.txt"});
}

// An attribute the saving user may not set on a new file (security.* needs privileges) keeps
// the old file: it is rewritten in place.
TEST_F(TextFileTest, AnAttributeANewFileCannotTakeMakesTheSaveRewriteInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a file a privileged attribute";
    }
    fs::permissions(folder_, fs::perms::all);
    const AnsiString path = PathOf("labelled.txt");
    PutFile(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    if (::setxattr(path.c_str(), "security.tesvar", "label", 5, 0) != 0) {
        GTEST_SKIP() << "the file system takes no security attributes";
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    EXPECT_EQ(RunInChild([&] { WriteTextFile(path, "new"); }, ChildUser::Unprivileged), "");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(GetFile(path), "new");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(AttributeOf(path, "security.tesvar"), "label");
    EXPECT_EQ(Entries(), std::vector<AnsiString>{"labelled.txt"});
}

// A link in a sticky folder everyone may write is followed only when it belongs to the folder's
// owner or to the user saving; another user's link there must not redirect a save, a root one
// included.
TEST_F(TextFileTest, ALinkPlantedInAStickyFolderIsNotFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give links to other users";
    }
    fs::permissions(folder_, fs::perms::all);
    fs::create_directory(folder_ / "shared");
    fs::permissions(folder_ / "shared", fs::perms::all | fs::perms::sticky_bit);
    const AnsiString victim = PathOf("victim.txt");
    const AnsiString link = PathOf("shared/link.txt");
    struct Case {
        uid_t linkOwner;
        ChildUser saver;
        bool followed;
    } const cases[] = {
        {4242, ChildUser::Unprivileged, false},
        {4242, ChildUser::Same, false},
        {65534, ChildUser::Unprivileged, true},
        {0, ChildUser::Unprivileged, true},
    };
    for (const Case& c : cases) {
        PutFile(victim, "victim");
        fs::permissions(victim, fs::perms::all);
        fs::remove(link);
        fs::create_symlink(victim, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        const AnsiString outcome = RunInChild([&] { WriteTextFile(link, "saved"); }, c.saver);
        SCOPED_TRACE("link owner " + std::to_string(c.linkOwner));
        EXPECT_EQ(outcome, c.followed ? "" : "Cannot create file " + link);
        EXPECT_EQ(GetFile(victim), c.followed ? "saved" : "victim");
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

} // namespace
