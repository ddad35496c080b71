#pragma once
// The top-level widget of a form: turns the window system's requests (close,
// iconify, resize) into the form's operations.

#include <QWidget>

class TForm;

class FormWindow : public QWidget {
  public:
    explicit FormWindow(TForm& Form);
    TForm* Form() const { return FForm; }
    // The form is going away: requests arriving now are dropped.
    void Detach() { FForm = nullptr; }

  protected:
    void closeEvent(QCloseEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

  private:
    TForm* FForm;
};

// Runs the form's OnDestroy, then destroys it.
void DestroyForm(TForm* Form);
