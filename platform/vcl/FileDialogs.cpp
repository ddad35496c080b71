// The file dialogs: Qt's own dialog (it works on any desktop, a virtual one included), with
// the checks of the options that Qt does not make itself. The remaining options describe what
// this dialog always does: it has no read-only check box (ofHideReadOnly), takes any name
// (ofNoValidate), never creates a file to test it (ofNoTestFileCreate) and can be resized
// (ofEnableSizing).
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/Seams.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include <utility>

namespace {

std::function<std::optional<AnsiString>(const TOpenDialog&)> FileDialogHandler;

// "Все файлы|*.*" becomes "Все файлы (*)": description and patterns in pairs, the patterns
// separated by ';'. "*.*" means every file, with or without a dot in its name.
QStringList NameFilters(const AnsiString& Filter) {
    const QStringList Parts = QString::fromUtf8(Filter).split('|');
    QStringList Filters;
    for (qsizetype At = 0; At + 1 < Parts.size(); At += 2) {
        QStringList Patterns = Parts[At + 1].split(';', Qt::SkipEmptyParts);
        Patterns.replaceInStrings(QRegularExpression("^\\*\\.\\*$"), "*");
        Filters << Parts[At] + " (" + Patterns.join(' ') + ')';
    }
    return Filters;
}

class FileDialog : public QFileDialog {
  public:
    FileDialog(TOpenOptions Options, bool Save)
        : QFileDialog(QApplication::activeWindow()), FOptions(Options), FSave(Save) {
        setOption(DontUseNativeDialog);
        setAcceptMode(Save ? AcceptSave : AcceptOpen);
        setFileMode(Has(ofFileMustExist) ? ExistingFile : AnyFile);
        setOption(DontResolveSymlinks, Has(ofNoDereferenceLinks));
        setOption(DontConfirmOverwrite, !Has(ofOverwritePrompt));
    }

    // Qt asks about replacing a file and refuses a missing one to open; the rest is ours.
    // A refusal or a "No" leaves the dialog open.
    void accept() override {
        const QStringList Files = selectedFiles();
        const QFileInfo Chosen(Files.value(0));
        if (Files.isEmpty() || Chosen.isDir()) {
            QFileDialog::accept(); // Qt goes into the folder
            return;
        }
        const QFileInfo Folder(Chosen.absolutePath());
        if (Has(ofPathMustExist) && !Folder.isDir()) {
            Warn(tr("%1\nDirectory not found.\nPlease verify the correct directory name was "
                    "given.")
                     .arg(Folder.filePath()));
            return;
        }
        if (FSave && Has(ofNoReadOnlyReturn) &&
            !(Chosen.exists() ? Chosen.isWritable() : Folder.isWritable())) {
            Warn(tr("%1 is write protected.\nPlease choose another file name.")
                     .arg(Chosen.exists() ? Chosen.fileName() : Folder.filePath()));
            return;
        }
        if (FSave && Has(ofCreatePrompt) && !Chosen.exists() &&
            QMessageBox::question(
                this, windowTitle(),
                tr("%1 does not exist.\nDo you want to create it?").arg(Chosen.fileName()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes) {
            return;
        }
        QFileDialog::accept();
    }

  private:
    bool Has(TOpenOptions Option) const { return (FOptions & Option) != 0; }
    void Warn(const QString& Text) { QMessageBox::warning(this, windowTitle(), Text); }

    TOpenOptions FOptions;
    bool FSave;
};

} // namespace

void Seams::SetFileDialogHandler(
    std::function<std::optional<AnsiString>(const TOpenDialog&)> Handler) {
    FileDialogHandler = std::move(Handler);
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

void TOpenDialog::SetFilter(const AnsiString& Value) {
    FFilter = Value;
}

void TOpenDialog::SetOptions(TOpenOptions Value) {
    FOptions = Value;
}

void TOpenDialog::SetFileName(const AnsiString& Value) {
    FFileName = Value;
}

bool TOpenDialog::Execute() {
    std::optional<AnsiString> Chosen;
    if (FileDialogHandler) {
        Chosen = FileDialogHandler(*this);
    } else {
        FileDialog Dialog(FOptions, IsSaveDialog());
        Dialog.setNameFilters(NameFilters(FFilter));
        // The name chosen last, in its folder; the first time the folder Qt picks.
        if (!FFileName.empty()) {
            Dialog.selectFile(QString::fromStdString(FFileName));
        }
        if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty()) {
            Chosen = Dialog.selectedFiles().first().toStdString();
        }
    }
    if (!Chosen) {
        return false;
    }
    FFileName = *Chosen;
    return true;
}

TSaveDialog::TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
