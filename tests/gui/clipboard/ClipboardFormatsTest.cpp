// Every text format a clipboard may be offered in counts as text: Qt's plain
// text, plain text in a named character set, and X's compound text.
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/CompoundText.h"

#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

TEST(ClipboardFormatsTest, TextInAnyTextFormatIsFound) {
    const struct {
        const char* Format;
        QByteArray Bytes;
        QString Text;
    } Cases[] = {
        {"text/plain", "ghbdtn", "ghbdtn"},
        {"text/plain;charset=utf-8", "кОЛЯ 😀", QString::fromUtf8("кОЛЯ 😀")},
        {"text/plain;charset=UTF-16LE", QByteArray("h\0i\0", 4), "hi"},
        {"COMPOUND_TEXT", "abc", "abc"},
    };
    for (const auto& Case : Cases) {
        QMimeData Data;
        Data.setData(QString::fromLatin1(Case.Format), Case.Bytes);
        EXPECT_EQ(PlainText(Data), Case.Text) << Case.Format;
    }
}

TEST(ClipboardFormatsTest, DataWithoutTextHasNone) {
    QMimeData Picture;
    Picture.setImageData(QImage(2, 2, QImage::Format_RGB32));
    EXPECT_EQ(PlainText(Picture), std::nullopt);
    QMimeData UnknownCharset;
    UnknownCharset.setData("text/plain;charset=no-such-set", "x");
    EXPECT_EQ(PlainText(UnknownCharset), std::nullopt);
    EXPECT_EQ(PlainText(QMimeData()), std::nullopt);
}

TEST(ClipboardFormatsTest, CompoundTextSwitchesCharacterSets) {
    const struct {
        QByteArray Bytes;
        QString Text;
    } Cases[] = {
        // Latin-1 in the right half until something else is designated.
        {"caf\xE9\tok\n", QString::fromUtf8("café\tok\n")},
        {"\x1B-L\xBF\xE0\xD8\xD2\xD5\xE2 \xF0", QString::fromUtf8("Привет №")},
        {"\x1B-L\xDC\x1B-A\xDC", QString::fromUtf8("мÜ")},
        {"a\x1B%G😀 ж\x1B%@b", QString::fromUtf8("a😀 жb")},
        {"\x1B%G\xD0\xB6", QString::fromUtf8("ж")},
        // Sets other than those known become the replacement character.
        {"\x1B-M\xE0!", QString::fromUtf8("\uFFFD!")},
        {"\x1B(J\x41\x1B(BA", QString::fromUtf8("\uFFFDA")},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(DecodeCompoundText(Case.Bytes), Case.Text) << Case.Bytes.toHex(' ').toStdString();
}

} // namespace
