#pragma once
// The clipboard as the program hands it to the clipboard keeper: every format with its exact
// bytes, marks such as the password managers' hint included, so that the keeper serves what
// the program served.

#include <QtGlobal>

#include <memory>

class QIODevice;
class QMimeData;

// The most the keeper takes: it runs unseen for as long as nobody else takes the clipboard.
constexpr qint64 KeptClipboardLimit = qint64(256) << 20;

// The bytes the keeper would hold for the data; formats that share their bytes count once.
qint64 KeptClipboardSize(const QMimeData& Data);

// False when the device did not take it all.
bool WriteKeptClipboard(const QMimeData& Data, QIODevice& To);
// Nothing when the input is not one whole clipboard as WriteKeptClipboard writes it: a part of
// one is never served.
std::unique_ptr<QMimeData> ReadKeptClipboard(QIODevice& From);
