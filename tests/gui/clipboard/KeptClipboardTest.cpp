// The clipboard on its way to the keeper: every format with its exact bytes and marks, and
// nothing at all from an input that is not one whole clipboard.
#include "platform/clipboard/KeptClipboard.h"

#include <QBuffer>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

const QByteArray Png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
const QByteArray Text = QByteArray("пароль");

// What an image restored after a paste and a password manager's text hold together.
std::unique_ptr<QMimeData> Sample() {
    auto Data = std::make_unique<QMimeData>();
    Data->setData("image/png", Png);
    Data->setData("text/plain", Text);
    Data->setData("text/plain;charset=utf-8", Text);
    Data->setData("x-kde-passwordManagerHint", "secret");
    Data->setData("application/x-empty", QByteArray());
    return Data;
}

QByteArray Written(const QMimeData& Data) {
    QByteArray Bytes;
    QBuffer Out(&Bytes);
    Out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteKeptClipboard(Data, Out));
    return Bytes;
}

std::unique_ptr<QMimeData> Read(QByteArray Bytes) {
    QBuffer In(&Bytes);
    In.open(QIODevice::ReadOnly);
    return ReadKeptClipboard(In);
}

TEST(KeptClipboardTest, EveryFormatComesBackWithItsBytes) {
    const std::unique_ptr<QMimeData> Data = Sample();
    const std::unique_ptr<QMimeData> Back = Read(Written(*Data));
    ASSERT_TRUE(Back);
    ASSERT_EQ(Back->formats(), Data->formats());
    for (const QString& Format : Data->formats())
        EXPECT_EQ(Back->data(Format), Data->data(Format)) << Format.toStdString();
    // The text offered under two names is one buffer in the keeper too.
    EXPECT_EQ(Back->data("text/plain").constData(),
              Back->data("text/plain;charset=utf-8").constData());
    EXPECT_EQ(KeptClipboardSize(*Data), Png.size() + Text.size() + 6);
}

TEST(KeptClipboardTest, NoPartOfAClipboardIsTaken) {
    const QByteArray Whole = Written(*Sample());
    for (qsizetype Cut = 0; Cut < Whole.size(); ++Cut)
        EXPECT_FALSE(Read(Whole.left(Cut))) << "cut at " << Cut;
    EXPECT_FALSE(Read(Whole + '\0'));
    // A format that names a later one as holding its bytes.
    QByteArray Forward;
    QDataStream Out(&Forward, QIODevice::WriteOnly);
    Out.setVersion(QDataStream::Qt_6_0);
    Out << qint32(1) << QString("text/plain") << qint32(0);
    EXPECT_FALSE(Read(Forward));
}

} // namespace
