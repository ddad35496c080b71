/*
 * Turns clipboard data into a stream and back. Writing and measuring both go through the same list
 * of formats, in which equal bytes are found once, so the measured size counts just the byte
 * arrays that are written. Reading rebuilds the formats in the same order, since a repeated format
 * is stored as an index into those before it.
 */
#include "platform/clipboard/KeptClipboard.h"

#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QMimeData>

namespace {

// Each format once, with its bytes or the index of an earlier format with the same bytes:
// plain text is offered under several names from one buffer, and the keeper keeps one too.
struct Format {
    QString Name;
    QByteArray Bytes;
    // -1 when the format holds its own bytes.
    qint32 SameAs = -1;
};

QList<Format> FormatsOf(const QMimeData& Data) {
    QList<Format> Formats;
    for (const QString& Name : Data.formats()) {
        Format Next{Name, Data.data(Name)};
        for (qsizetype Earlier = 0; Earlier < Formats.size(); ++Earlier) {
            // Only a format with its own bytes can be referred to, so an index never leads to
            // another index: three equal formats get -1, 0, 0.
            if (Formats[Earlier].SameAs < 0 && Formats[Earlier].Bytes == Next.Bytes) {
                Next.SameAs = static_cast<qint32>(Earlier);
                break;
            }
        }
        Formats.append(std::move(Next));
    }
    return Formats;
}

// Writer and reader must agree on this, or the encoding could differ between Qt releases.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;

} // namespace

qint64 KeptClipboardSize(const QMimeData& Data) {
    qint64 Size = 0;
    for (const Format& F : FormatsOf(Data)) {
        if (F.SameAs < 0)
            Size += F.Bytes.size();
    }
    return Size;
}

bool WriteKeptClipboard(const QMimeData& Data, QIODevice& To) {
    const QList<Format> Formats = FormatsOf(Data);
    QDataStream Out(&To);
    Out.setVersion(StreamVersion);
    Out << static_cast<qint32>(Formats.size());
    for (const Format& F : Formats) {
        Out << F.Name << F.SameAs;
        if (F.SameAs < 0)
            Out << F.Bytes;
    }
    return Out.status() == QDataStream::Ok;
}

std::unique_ptr<QMimeData> ReadKeptClipboard(QIODevice& From) {
    QDataStream In(&From);
    In.setVersion(StreamVersion);
    qint32 Count = -1;
    In >> Count;
    if (Count < 0)
        return nullptr;
    auto Data = std::make_unique<QMimeData>();
    QList<QByteArray> Bytes;
    for (qint32 N = 0; N < Count && In.status() == QDataStream::Ok; ++N) {
        QString Name;
        qint32 SameAs = -1;
        In >> Name >> SameAs;
        // An index must point to an earlier format; this also keeps the lookup in Bytes within
        // range.
        if (SameAs >= N)
            return nullptr;
        QByteArray These;
        if (SameAs < 0)
            In >> These;
        else
            These = Bytes[SameAs];
        Bytes.append(These);
        Data->setData(Name, These);
    }
    // Bytes left over mean a wrong input just as missing ones do.
    if (In.status() != QDataStream::Ok || !In.atEnd())
        return nullptr;
    return Data;
}
