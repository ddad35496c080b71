#pragma once
// The one way the program reads and writes text on the clipboard and on the selection.
// Whatever text format another program offers counts as text; what we offer carries the
// text in every text format.

#include "platform/core/AnsiString.h"

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

class QByteArray;
class QMimeData;

// The plain text of clipboard or selection data in any format it offers: Qt's own plain
// text, plain text in a named character set, or X's compound text.
std::optional<QString> PlainText(const QMimeData& Data);
// The clipboard's plain text; nothing when it holds no text. Raises EClipboardException
// when the clipboard's owner does not answer.
std::optional<QString> ReadClipboardText();

enum class TextOffer {
    Kept,
    // Marked so that clipboard managers leave it out of their history (a result on its way
    // into another application, or what was made of a password).
    Transient,
};

// The data we offer for a text given as UTF-8: plain text, which Qt serves as UTF8_STRING,
// STRING and TEXT too, and the charset-qualified type that GTK asks for first.
QMimeData* TextData(const QByteArray& Utf8, TextOffer Offer = TextOffer::Kept);
QMimeData* TextData(const QString& Text, TextOffer Offer = TextOffer::Kept);

// The clipboard target's work buffer keeps Unicode as UTF-8.
void WriteClipboardUtf8(std::string_view Text, TextOffer Offer = TextOffer::Kept);
// Nothing when the clipboard holds no text. Invalid text becomes U+FFFD. Raises
// EClipboardException when the clipboard's owner does not answer.
std::optional<AnsiString> ReadClipboardUtf8();

// Another program's clipboard text read straight from it as UTF-8, where the window system
// lets us: a text of many megabytes is then not decoded to UTF-16 and encoded back.
// NotOffered when it offers no text that way; the text is then read as any other.
enum class DirectRead { Read, NotOffered, Silent };
using DirectUtf8Reader = std::function<DirectRead(AnsiString& Text)>;
// Set once at the program's start; none by default.
void SetDirectUtf8Reader(DirectUtf8Reader Reader);
// Whether the clipboard's owner asks managers to keep its content out of their history (a
// password): what we make of that content must be marked so as well.
bool ClipboardMarkedSecret();
