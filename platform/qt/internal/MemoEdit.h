#pragma once
// The editor widget behind TMemo: its own clipboard keys, context menu and
// drag and drop carry the text as the memo's bytes read as code page 1251,
// like the memo's clipboard operations.

#include <QPlainTextEdit>

class TMemo;

class MemoEdit : public QPlainTextEdit {
  public:
    explicit MemoEdit(TMemo& Memo) : FMemo(&Memo) {}
    // The memo is going away.
    void Detach() { FMemo = nullptr; }

  protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* Source) const override;
    void insertFromMimeData(const QMimeData* Source) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;

  private:
    TMemo* FMemo;
};
