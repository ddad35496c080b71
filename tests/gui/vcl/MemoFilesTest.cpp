// Loading a file into the editor and saving the editor's text: the bytes, the line breaks,
// the first NUL and the editor's capacity.
#include "platform/vcl/Memo.h"
#include "platform/vcl/Seams.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Each test writes a file into a temporary folder of its own, loads it through the memo's Lines
// and compares the text, or saves and reads the file back. The memo is created without a parent,
// and no window is shown. The capacity set through Seams is not part of the memo, so TearDown puts
// it back to 0 for whatever runs next.
class MemoFilesTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }
    void TearDown() override { Seams::SetMemoCapacity(0); }

    AnsiString PathOf(const char* Name) const { return Folder.filePath(Name).toStdString(); }

    QTemporaryDir Folder;
    TMemo Memo{nullptr};
};

TEST_F(MemoFilesTest, LoadNormalisesLineBreaksAndSaveWritesTheTextAsItIs) {
    const AnsiString Path = PathOf("bytes.txt");
    PutFile(Path, AllBytesButNul() + "a\rb\nc\r\nd\n\re");
    Memo.Lines()->LoadFromFile(Path);
    AnsiString Expected = AllBytesButNul();
    // LF and CR stand here as single bytes with 0B and 0C between them, so each becomes a CR LF of
    // its own and four bytes grow to six.
    Expected.replace(Expected.find("\n\x0b\x0c\r"), 4, "\r\n\x0b\x0c\r\n");
    // In "d\n\re" the LF comes first, so it is no pair: the two bytes count as two breaks.
    Expected += "a\r\nb\r\nc\r\nd\r\n\r\ne";
    EXPECT_EQ(Memo.Lines()->GetText(), Expected);

    const AnsiString Copy = PathOf("copy.txt");
    Memo.Lines()->SaveToFile(Copy);
    EXPECT_EQ(GetFile(Copy), Expected);

    Memo.Clear();
    Memo.Lines()->SaveToFile(Copy);
    EXPECT_EQ(GetFile(Copy), "");
}

TEST_F(MemoFilesTest, TheTextEndsAtTheFirstNul) {
    const AnsiString Path = PathOf("nul.txt");
    // The length is given because a plain literal would end at the NUL: 6 + 1 + 5 = 12 bytes.
    PutFile(Path, AnsiString("before\0after", 12));
    Memo.Lines()->LoadFromFile(Path);
    EXPECT_EQ(Memo.Lines()->GetText(), "before");
    // Saving over the 12-byte file must also shorten it; otherwise old bytes would follow
    // "before".
    Memo.Lines()->SaveToFile(Path);
    EXPECT_EQ(GetFile(Path), "before");
}

TEST_F(MemoFilesTest, AFileOverTheCapacityIsRefusedAndAnEndlessOneReadOnlySoFar) {
    Seams::SetMemoCapacity(1000);
    const AnsiString Path = PathOf("long.txt");
    PutFile(Path, AnsiString(1000, 'x'));
    Memo.Lines()->LoadFromFile(Path);
    // Exactly the capacity still fits; one byte more is refused below.
    EXPECT_EQ(Memo.Lines()->GetText().size(), 1000u);

    PutFile(Path, AnsiString(1001, 'x'));
    EXPECT_EQ(MessageOf<EInvalidOperation>([&] { Memo.Lines()->LoadFromFile(Path); }),
              "Text exceeds memo capacity");
    // A device without end: a text of NULs only, read no further than the capacity.
    Memo.Lines()->LoadFromFile("/dev/zero");
    EXPECT_EQ(Memo.Lines()->GetText(), "");
}

TEST_F(MemoFilesTest, FilesThatCannotBeUsedRaiseTheFileErrors) {
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test
    // instead of failing.
    const AnsiString Fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    for (const AnsiString& Path : {PathOf("missing.txt"), Fifo}) {
        EXPECT_EQ(MessageOf<EFOpenError>([&] { Memo.Lines()->LoadFromFile(Path); }),
                  "Cannot open file " + Path);
    }
    PutFile(PathOf("plain.txt"), "x");
    // A regular file stands where a folder is needed, so creation fails whatever rights the user
    // has.
    const AnsiString Inside = PathOf("plain.txt/inner.txt");
    EXPECT_EQ(MessageOf<EFCreateError>([&] { Memo.Lines()->SaveToFile(Inside); }),
              "Cannot create file " + Inside);
}

} // namespace
