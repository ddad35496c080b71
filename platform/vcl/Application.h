#pragma once
// The application object: start-up, the message loop, forms, the error box.

#include "platform/core/Exceptions.h"
#include "platform/vcl/Forms.h"

#include <exception>
#include <functional>
#include <vector>

class TApplication : public TComponent {
  public:
    // The one application object; sets the global Application. From now on
    // the end of the desktop session closes the main form as its Close does,
    // so the program ends the usual way.
    TApplication(int& argc, char** argv);
    // Hides the forms, then destroys them (OnDestroy first), main form
    // included, then runs OnEnded.
    ~TApplication() override;

    // Runs as the application ends, once its forms are gone and before its
    // connection to the display closes (what the program still owns there,
    // such as the clipboard, can be handed on).
    std::function<void()> OnEnded;

    // Closes the main form as its Close does, so that the program ends the
    // usual way; without a main form the application terminates. For a
    // request to end that comes from outside (a signal).
    void EndRequested();

    // Gives the application its icon: the pictures, one per size, that the
    // program's resources hold under :/application-icon/.
    void Initialize();

    // Creates a form owned by the application: constructs it, assigns the
    // reference, then runs its OnCreate. The first form becomes the main form.
    // An exception out of the construction passes to the caller.
    template <class T> void CreateForm(T*& Reference) {
        T* Form = new T(this);
        Reference = Form;
        AddForm(Form);
        Form->DoCreate();
    }

    // Shows the main form and processes events until Terminate or the main
    // form is closed.
    void Run();
    // Runs Work once the main form has drawn its first frame, or in the loop's first turn when
    // it starts hidden (into the tray), or after a second at the latest: for what the window
    // need not wait for. Called later, Work runs in the loop's next turn.
    void AfterFirstFrame(std::function<void()> Work);
    // Whether the main form's first frame is still to come: from the start until a main form
    // is shown.
    bool FirstFrameAwaited() const;
    void Terminate();

    TForm* MainForm() const { return FMainForm; }

    // The executable's file name without folder, cut at its first dot, its
    // first letter kept and the rest in lower case.
    const AnsiString& Title() const { return FTitle; }

    // The standard error box: the message, with a full stop added when its last
    // character sorts after '.', captioned with the title, error icon, OK. A
    // long message is shown whole, wrapped.
    void ShowException(const std::exception& E);
    // Shows the exception being handled (used around every event handler).
    void HandleException();

    // Minimises the whole application: its windows are hidden, the main window
    // iconified so that its taskbar entry stays, or hidden too with
    // HideTaskbarEntry (the tray keeps the way back). Restore shows them again.
    void Minimize(bool HideTaskbarEntry = false);
    // Minimised with the taskbar entry kept, the main window goes from the
    // taskbar too (a tray has come that keeps the way back).
    void HideTaskbarEntry();
    void Restore();
    bool Minimized() const { return FMinimized; }
    // Makes the main window the foreground window.
    void BringToFront();

    // Every minimise or restore command that reaches the application (Perform
    // on the main form, the window system's iconify) passes here: first to the
    // hooks, oldest first, then to the application's own handling, which
    // minimises or restores unless that is done already.
    void SystemCommand(unsigned Command);

    // A hook sees each system command before the application's own handling
    // and never consumes it (the tray icon's minimise and restore). Unhook
    // removes the hooks added under that owner.
    using TSystemCommandHook = std::function<void(unsigned Command)>;
    void HookSystemCommand(const TObject* Owner, TSystemCommandHook Hook);
    void UnhookSystemCommand(const TObject* Owner);

  private:
    friend class TForm;
    struct Impl;
    void AddForm(TForm* Form);
    std::vector<TForm*> Forms() const;
    std::unique_ptr<Impl> FImpl;
    TForm* FMainForm = nullptr;
    AnsiString FTitle;
    bool FMinimized = false;
};

extern TApplication* Application;
