#include "platform/clipboard/Clipboard.h"

#include "convert/UnicodeText.h"
#include "platform/clipboard/CompoundText.h"
#include "platform/core/Exceptions.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>

namespace {

// Qt gives up waiting for a clipboard owner after 5 s and then reports an
// empty clipboard; a read that took that long and found no text met an owner
// that does not answer.
constexpr qint64 OwnerTimeoutMs = 5000;
const char* const OwnerSilent = "Буфер обмена не отвечает";

const QLatin1StringView CharsetPrefix("text/plain;charset=");
const QLatin1StringView Utf8TextFormat("text/plain;charset=utf-8");
const QLatin1StringView CompoundTextFormat("COMPOUND_TEXT");
// With the value "secret", clipboard managers keep the content out of their history.
const QLatin1StringView PasswordManagerHintFormat("x-kde-passwordManagerHint");

std::optional<QString> TextInNamedCharset(const QMimeData& Data, const QStringList& Formats) {
    for (const QString& Format : Formats) {
        if (!Format.startsWith(CharsetPrefix, Qt::CaseInsensitive))
            continue;
        QStringDecoder Decoder(Format.mid(CharsetPrefix.size()).toLatin1().constData());
        if (Decoder.isValid())
            return Decoder.decode(Data.data(Format));
    }
    return std::nullopt;
}

// Qt would write '?' for them.
void ReplaceUnpairedSurrogates(QString& Text) {
    const qsizetype Size = Text.size();
    const QChar* Units = Text.constData();
    for (qsizetype I = 0; I < Size; ++I) {
        if (!Units[I].isSurrogate())
            continue;
        if (Units[I].isHighSurrogate() && I + 1 < Size && Units[I + 1].isLowSurrogate()) {
            ++I;
            continue;
        }
        Text[I] = QChar::ReplacementCharacter;
        Units = Text.constData();
    }
}

std::optional<QString> PlainTextIn(const QMimeData& Data, const QStringList& Formats) {
    if (Formats.isEmpty())
        return std::nullopt;
    if (Data.hasText())
        return Data.text();
    if (std::optional<QString> Text = TextInNamedCharset(Data, Formats))
        return Text;
    if (Formats.contains(CompoundTextFormat))
        return DecodeCompoundText(Data.data(CompoundTextFormat));
    return std::nullopt;
}

// Plain text offered as UTF-8 by name (ours among it), as it was written: empty when none is
// offered or its bytes are not valid UTF-8, which the decoding to UTF-16 then takes care of.
QByteArray OfferedUtf8(const QMimeData& Data, const QStringList& Formats) {
    for (const QString& Format : Formats) {
        if (Format.compare(Utf8TextFormat, Qt::CaseInsensitive) != 0)
            continue;
        QByteArray Bytes = Data.data(Format);
        const std::string_view View(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
        return convert::IsValidUtf8(View) ? Bytes : QByteArray();
    }
    return {};
}

// The clipboard read by Read from its data and the formats it offers, asked once: an owner
// that does not answer costs Qt's whole time-out each time.
template <typename Reader> auto ReadClipboard(Reader Read) {
    QElapsedTimer Timer;
    Timer.start();
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    auto Text = Data ? Read(*Data, Data->formats()) : std::nullopt;
    if ((!Text || Text->size() == 0) && Timer.elapsed() >= OwnerTimeoutMs)
        throw EClipboardException(OwnerSilent);
    return Text;
}

DirectUtf8Reader DirectReader;

} // namespace

std::optional<QString> PlainText(const QMimeData& Data) {
    return PlainTextIn(Data, Data.formats());
}

std::optional<QString> ReadClipboardText() {
    return ReadClipboard(PlainTextIn);
}

void SetDirectUtf8Reader(DirectUtf8Reader Reader) {
    DirectReader = std::move(Reader);
}

// Plain text as UTF-8 bytes: decoded only when another program asks for it in another form.
QMimeData* TextData(const QByteArray& Utf8, TextOffer Offer) {
    auto* Data = new QMimeData;
    Data->setData(QStringLiteral("text/plain"), Utf8);
    Data->setData(QStringLiteral("text/plain;charset=utf-8"), Utf8);
    if (Offer == TextOffer::Transient)
        Data->setData(PasswordManagerHintFormat, "secret");
    return Data;
}

QMimeData* TextData(const QString& Text, TextOffer Offer) {
    return TextData(Text.toUtf8(), Offer);
}

void WriteClipboardUtf8(std::string_view Text, TextOffer Offer) {
    QGuiApplication::clipboard()->setMimeData(
        TextData(QByteArray(Text.data(), static_cast<qsizetype>(Text.size())), Offer));
}

bool ClipboardMarkedSecret() {
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    return Data != nullptr && Data->hasFormat(PasswordManagerHintFormat) &&
           Data->data(PasswordManagerHintFormat) == "secret";
}

std::optional<AnsiString> ReadClipboardUtf8() {
    // Our own data is at hand in the program.
    if (DirectReader && !QGuiApplication::clipboard()->ownsClipboard()) {
        AnsiString Text;
        switch (DirectReader(Text)) {
        case DirectRead::Read:
            // Invalid text becomes U+FFFD, as on the way through UTF-16.
            if (!convert::IsValidUtf8(Text))
                Text = convert::Utf16ToUtf8(convert::Utf8ToUtf16(Text));
            return std::optional<AnsiString>(std::move(Text));
        case DirectRead::Silent:
            throw EClipboardException(OwnerSilent);
        case DirectRead::NotOffered:
            break;
        }
    }
    return ReadClipboard(
        [](const QMimeData& Data, const QStringList& Formats) -> std::optional<AnsiString> {
            QByteArray Utf8 = OfferedUtf8(Data, Formats);
            if (Utf8.isEmpty()) {
                std::optional<QString> Text = PlainTextIn(Data, Formats);
                if (!Text)
                    return std::nullopt;
                ReplaceUnpairedSurrogates(*Text);
                Utf8 = std::move(*Text).toUtf8();
            }
            return AnsiString(Utf8.constData(), static_cast<std::size_t>(Utf8.size()));
        });
}
