#pragma once
// The editor widget behind TMemo: its own clipboard keys, context menu and
// drag and drop carry the text as the memo's bytes read as code page 1251,
// like the memo's clipboard operations.

#include "platform/vcl/internal/MemoDocument.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>
#include <QTextCursor>

#include <optional>

class TMemo;
class MemoEdit;

// The data of a selection, built when first read: Qt sets the X selection on
// each change of the selection, and nobody may ever read it. The text follows
// edits until it is built.
class SelectionData : public QMimeData {
  public:
    explicit SelectionData(const MemoEdit& Edit);
    void Build() const;
    bool hasFormat(const QString& Type) const override;
    QStringList formats() const override;

  protected:
    QVariant retrieveData(const QString& Type, QMetaType Kind) const override;

  private:
    static QString PlainText() { return QStringLiteral("text/plain"); }

    QPointer<const MemoEdit> FEdit;
    QTextCursor FSelection;
    mutable std::optional<QString> FText;
};

class MemoEdit : public QPlainTextEdit {
  public:
    explicit MemoEdit(TMemo& Memo);
    // The memo is going away.
    void Detach() { FMemo = nullptr; }
    MemoDocument& Text() { return FText; }
    const MemoDocument& Text() const { return FText; }
    // What the clipboard carries of the text between two positions: its
    // bytes read as code page 1251. Empty once the memo is gone.
    QString ClipboardText(int From, int To) const;

  protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* Source) const override;
    void insertFromMimeData(const QMimeData* Source) override;
    void dropEvent(QDropEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;

  private:
    void SkipSoftBreakBeforeDeleting(int Key);
    void SkipSoftBreakAfterMove(int Before, bool Selecting);

    TMemo* FMemo;
    MemoDocument FText{*this};
    // The latest selection data handed to Qt, which may be on its way to the
    // clipboard.
    mutable QPointer<SelectionData> FLastData;
    // A third click soon after a double-click selects a line.
    QElapsedTimer FDoubleClicked;
    QPoint FDoubleClickedAt;
};
