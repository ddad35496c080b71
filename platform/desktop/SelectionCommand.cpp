// The selection shortcuts' steps, whichever mechanism reaches the focused window: what is
// selected there, the word before its caret, the result selected again, and the way back to the
// original.
#include "platform/desktop/SelectionCommand.h"

#include "platform/desktop/SelectionMechanism.h"
#include "platform/desktop/WindowSystem.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;

namespace {

TSelectionMechanismMaker& MechanismMaker() {
    static TSelectionMechanismMaker Maker;
    return Maker;
}

// How long a second press of the same key puts the original back.
constexpr auto UndoTime = 5s;
// How long the application may take to select the word before its caret.
constexpr auto SelectTimeOut = 5s;
// A result is selected again with two keys per character: longer ones are left as pasted.
constexpr int MaxReselected = 1000;

// The caret positions the text spans, as Left and Right step over them.
int Characters(const QString& Text) {
    QTextBoundaryFinder Graphemes(QTextBoundaryFinder::Grapheme, Text);
    int Count = 0;
    while (Graphemes.toNextBoundary() > 0)
        ++Count;
    return Count;
}

// The text without the line end it finishes with, if any.
QString WithoutLineEnd(QString Text) {
    if (Text.endsWith(QLatin1Char('\n')))
        Text.chop(1);
    if (Text.endsWith(QLatin1Char('\r')))
        Text.chop(1);
    return Text;
}

// What a press put into a window, while a second press may still take it back.
struct Replacement {
    int Key;
    QString Original;
    QString Result;
    std::uint64_t Window;
    bool Terminal;
    // Keys typed after it make the window's text another. None where typing cannot be watched
    // (the desktop's own windows): only the result still selected then tells a second press.
    std::optional<std::uint32_t> Moment;
};

class SelectionCommand : public QObject {
  public:
    explicit SelectionCommand(std::unique_ptr<TSelectionMechanism> Mechanism)
        : QObject(qGuiApp), FMechanism(std::move(Mechanism)) {
        FForget.setSingleShot(true);
        FForget.callOnTimeout(this, [this] { FLast.reset(); });
        FSelectTimeOut.setSingleShot(true);
        FSelectTimeOut.callOnTimeout(this, [this] {
            FAccepted = nullptr;
            FAwaited = nullptr;
            FBusy = false;
        });
        FMechanism->OnSelectionChanged = [this] { SelectionChanged(); };
    }

    static SelectionCommand* Instance() {
        if (!Made) {
            if (std::unique_ptr<TSelectionMechanism> Mechanism =
                    MechanismMaker() ? MechanismMaker()() : nullptr)
                Made = new SelectionCommand(std::move(Mechanism));
        }
        return Made;
    }

    static void Use(std::unique_ptr<TSelectionMechanism> Mechanism) {
        delete Made;
        Made = new SelectionCommand(std::move(Mechanism));
    }

    void Run(int Key, const TTextConversion& Conversion,
             const std::function<void()>& ClipboardInstead,
             const std::function<void(TSelectionFailure)>& Failed) {
        if (FBusy)
            return;
        FFailed = Failed;
        const TSelectionMechanism::Window Focus = FMechanism->Focused();
        // A native Wayland window that the desktop gives us no keys for: its selection can be
        // neither read nor replaced.
        if (WaylandSession() && !Focus.Reachable) {
            ConvertClipboardInstead(Conversion, ClipboardInstead);
            return;
        }
        std::optional<Replacement> Unwatched;
        if (FLast && FLast->Key == Key && FLast->Window == Focus.Id) {
            if (!FLast->Moment)
                Unwatched = FLast;
            else if (!FMechanism->TypedSince(*FLast->Moment)) {
                Undo(*std::exchange(FLast, std::nullopt), Focus);
                return;
            }
        }
        FLast.reset();
        const auto Convert = [=, this](const QString& Text) {
            if (Unwatched && Text == Unwatched->Result) {
                Replace(Reverted(*Unwatched));
                return;
            }
            QString Result = Converted(Conversion, Text);
            // A terminal runs every line it is given, and whether the shell brackets a paste to
            // tell it from typing cannot be known from outside: a line end that was selected is
            // left out, and a result of several lines is not pasted at all.
            if (Focus.Terminal) {
                Result = WithoutLineEnd(Result);
                if (Result.contains(QLatin1Char('\n')) || Result.contains(QLatin1Char('\r'))) {
                    Fail(sfSeveralLinesInTerminal);
                    return;
                }
            }
            Replace({Key, Text, Result, Focus.Id, Focus.Terminal, std::nullopt});
        };
        // GTK keeps PRIMARY when its selection is gone, and then offers no text.
        if (!Focus.HoldsSelection) {
            ConvertWordBefore(Focus, Convert);
            return;
        }
        FBusy = true;
        FMechanism->ReadSelection([=, this](const TTextRead& Read) {
            FBusy = false;
            if (Read.Result == rrText)
                Convert(QString::fromStdU16String(Read.Text));
            else if (Read.Result == rrUnreachable)
                ConvertClipboardInstead(Conversion, ClipboardInstead);
            else if (!Reported(Read.Result, sfSelectionSilent))
                ConvertWordBefore(Focus, Convert);
        });
    }

  private:
    static QString Converted(const TTextConversion& Conversion, const QString& Text) {
        return QString::fromStdU16String(Conversion(Text.toStdU16String()));
    }

    // What puts the original back in place of the result.
    static Replacement Reverted(const Replacement& Done) {
        return {Done.Key, Done.Result, Done.Original, Done.Window, Done.Terminal, std::nullopt};
    }

    void ConvertClipboardInstead(const TTextConversion& Conversion,
                                 const std::function<void()>& ClipboardInstead) {
        FBusy = true;
        FMechanism->ReadClipboard([=, this](const TTextRead& Read) {
            FBusy = false;
            if (Reported(Read.Result, sfClipboardSilent))
                return;
            if (Read.Result == rrText)
                FMechanism->WriteClipboard(Conversion(Read.Text));
            ClipboardInstead();
        });
    }

    // A read that found no answer is told to the user; true then.
    bool Reported(TReadResult Result, TSelectionFailure Silent) {
        if (Result == rrNoAnswer)
            Fail(Silent);
        else if (Result == rrFailed)
            Fail(sfWindowSystemError);
        return Result == rrNoAnswer || Result == rrFailed;
    }

    void Fail(TSelectionFailure Failure) {
        if (FFailed)
            FFailed(Failure);
    }

    // A terminal has no key that selects a word.
    void ConvertWordBefore(const TSelectionMechanism::Window& Focus,
                           const std::function<void(const QString&)>& Convert) {
        if (Focus.Terminal)
            return;
        Await([](const QString&) { return true; }, Convert);
        if (!FMechanism->SelectWordBefore())
            GiveUpWaiting();
    }

    // A terminal pasted the result after its prompt: as many BackSpaces take it away. Elsewhere
    // the result, selected again or just before the caret, is replaced by the original.
    void Undo(const Replacement& Done, const TSelectionMechanism::Window& Focus) {
        const Replacement Back = Reverted(Done);
        if (Done.Terminal) {
            if (!FMechanism->EraseBack(static_cast<int>(Done.Result.toUcs4().size())))
                Fail(sfWindowSystemError);
            return;
        }
        const auto SelectResult = [=, this] {
            Await([Result = Done.Result](const QString& Text) { return Text == Result; },
                  [=, this](const QString&) { Replace(Back); });
            if (!FMechanism->SelectBack(Characters(Done.Result)))
                GiveUpWaiting();
        };
        if (!Focus.HoldsSelection) {
            SelectResult();
            return;
        }
        FBusy = true;
        FMechanism->ReadSelection([=, this](const TTextRead& Read) {
            FBusy = false;
            if (Read.Result == rrText && QString::fromStdU16String(Read.Text) == Done.Result)
                Replace(Back);
            else if (!Reported(Read.Result, sfSelectionSilent))
                SelectResult();
        });
    }

    void Replace(Replacement Made) {
        // A paste cannot delete a selection.
        if (Made.Result.isEmpty())
            return;
        FBusy = true;
        FMechanism->Paste(Made.Result.toStdU16String(), [=, this](TPasteResult Result) mutable {
            FBusy = false;
            if (Result == prClipboardSilent || Result == prFailed) {
                Fail(Result == prClipboardSilent ? sfClipboardSilent : sfWindowSystemError);
                return;
            }
            if (Result != prFetched)
                return;
            if (!Made.Terminal) {
                const int Length = Characters(Made.Result);
                if (Length > MaxReselected)
                    return;
                if (!FMechanism->SelectBack(Length)) {
                    Fail(sfWindowSystemError);
                    return;
                }
            }
            Made.Moment = FMechanism->Now();
            FLast = Made;
            FForget.start(UndoTime);
        });
    }

    // Waits until the focused window's program selects a text that Accepted takes, then runs
    // Then with it; after the time-out nothing happens.
    void Await(std::function<bool(const QString&)> Accepted,
               std::function<void(const QString&)> Then) {
        FBusy = true;
        FAccepted = std::move(Accepted);
        FAwaited = std::move(Then);
        FSelectTimeOut.start(SelectTimeOut);
    }

    // The keys that would have selected the text were refused.
    void GiveUpWaiting() {
        FSelectTimeOut.stop();
        FAccepted = nullptr;
        FAwaited = nullptr;
        FBusy = false;
        Fail(sfWindowSystemError);
    }

    void SelectionChanged() {
        if (!FAwaited || !FMechanism->Focused().HoldsSelection)
            return;
        FMechanism->ReadSelection([this](const TTextRead& Read) {
            if (!FAwaited || Read.Result != rrText)
                return;
            const QString Text = QString::fromStdU16String(Read.Text);
            if (!FAccepted(Text))
                return;
            FSelectTimeOut.stop();
            FBusy = false;
            std::exchange(FAwaited, nullptr)(Text);
        });
    }

    std::unique_ptr<TSelectionMechanism> FMechanism;
    // From a press until its text is replaced or given up: further presses are dropped.
    bool FBusy = false;
    std::function<void(TSelectionFailure)> FFailed;
    std::optional<Replacement> FLast;
    QTimer FForget;
    std::function<bool(const QString&)> FAccepted;
    std::function<void(const QString&)> FAwaited;
    QTimer FSelectTimeOut;
    static inline QPointer<SelectionCommand> Made;
};

} // namespace

void ConvertSelection(int Key, const TTextConversion& Conversion,
                      const std::function<void()>& ClipboardInstead,
                      const std::function<void(TSelectionFailure)>& Failed) {
    if (SelectionCommand* Command = SelectionCommand::Instance())
        Command->Run(Key, Conversion, ClipboardInstead, Failed);
}

void SetSelectionMechanismMaker(TSelectionMechanismMaker Maker) {
    MechanismMaker() = std::move(Maker);
}

void UseSelectionMechanism(std::unique_ptr<TSelectionMechanism> Mechanism) {
    SelectionCommand::Use(std::move(Mechanism));
}
