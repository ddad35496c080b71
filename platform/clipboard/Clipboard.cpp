#include "platform/clipboard/Clipboard.h"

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

const QLatin1StringView CharsetPrefix("text/plain;charset=");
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

} // namespace

std::optional<QString> PlainText(const QMimeData& Data) {
    // Asked once: an owner that does not answer costs Qt's whole time-out
    // each time.
    const QStringList Formats = Data.formats();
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

std::optional<QString> ReadClipboardText() {
    QElapsedTimer Timer;
    Timer.start();
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    std::optional<QString> Text = Data ? PlainText(*Data) : std::nullopt;
    if ((!Text || Text->isEmpty()) && Timer.elapsed() >= OwnerTimeoutMs)
        throw EClipboardException("Буфер обмена не отвечает");
    return Text;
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
    std::optional<QString> Text = ReadClipboardText();
    if (!Text)
        return std::nullopt;
    ReplaceUnpairedSurrogates(*Text);
    const QByteArray Utf8 = std::move(*Text).toUtf8();
    Text.reset(); // a text of many megabytes: one copy at a time
    return AnsiString(Utf8.constData(), static_cast<std::size_t>(Utf8.size()));
}
