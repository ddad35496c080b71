/*
 * Gives screen readers their view of forms, speed buttons and captioned groups through interfaces
 * derived from Qt's widget interface. InstallAccessibility keeps the main form test and registers
 * a factory; when Qt needs an interface for a widget, the factory looks up its control and picks
 * the class by type. The interfaces keep no copies: role, text and state are worked out at each
 * query, through plain pointers they do not own.
 */
#include "platform/vcl/internal/Accessibility.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/internal/ControlWidgets.h"
#include "platform/vcl/internal/FormWindow.h"

#include <QAccessibleWidget>
#include <QToolButton>

#include <utility>

namespace {

// Made at the first call and handed out by reference so that InstallAccessibility can fill it.
// Until then it is empty, which role() tests for, since calling an empty std::function throws.
std::function<bool(const TForm*)>& MainFormTest() {
    static std::function<bool(const TForm*)> IsMainForm;
    return IsMainForm;
}

class FormAccessible : public QAccessibleWidget {
  public:
    explicit FormAccessible(FormWindow* Window) : QAccessibleWidget(Window) {}

    QAccessible::Role role() const override {
        // A detached window has no form and is reported as a dialog.
        const TForm* Form = static_cast<FormWindow*>(widget())->Form();
        const bool Main = Form && MainFormTest() && MainFormTest()(Form);
        return Main ? QAccessible::Window : QAccessible::Dialog;
    }
};

// A panel is a group once it has a caption; without one it only lays out its controls.
class GroupAccessible : public QAccessibleWidget {
  public:
    GroupAccessible(QWidget* Widget, const TControl* Group)
        : QAccessibleWidget(Widget), FGroup(Group) {}

    QAccessible::Role role() const override {
        return IsGroup() ? QAccessible::Grouping : QAccessible::Client;
    }

    QString text(QAccessible::Text Kind) const override {
        if (IsGroup() && Kind == QAccessible::Name)
            return QString::fromUtf8(FGroup->Caption());
        if (IsGroup() && Kind == QAccessible::Description)
            return Chosen();
        return QAccessibleWidget::text(Kind);
    }

  private:
    bool IsGroup() const { return !FGroup->Caption().empty(); }
    // The names of the options on the group that are checked.
    QString Chosen() const {
        // Only direct children are asked, and anything checked counts: with Red and Bold checked
        // the result is "Red, Bold", with nothing checked it is empty.
        QStringList Names;
        for (int I = 0; I < childCount(); ++I) {
            const QAccessibleInterface* Option = child(I);
            if (Option && Option->state().checked)
                Names << Option->text(QAccessible::Name);
        }
        return Names.join(QStringLiteral(", "));
    }
    const TControl* FGroup;
};

class SpeedButtonAccessible : public QAccessibleWidget {
  public:
    SpeedButtonAccessible(QToolButton* Widget, TSpeedButton* Button)
        : QAccessibleWidget(Widget), FButton(Button) {}

    QAccessible::Role role() const override {
        return FButton->GroupIndex() ? QAccessible::RadioButton : QAccessible::PushButton;
    }

    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name) {
            const QString Name = widget()->accessibleName();
            return Name.isEmpty() ? QString::fromUtf8(FButton->Caption()) : Name;
        }
        return QAccessibleWidget::text(Kind);
    }

    QAccessible::State state() const override {
        QAccessible::State State = QAccessibleWidget::state();
        // With GroupIndex 0 the button keeps Qt's state; a grouped one takes Down() as its check
        // mark.
        if (FButton->GroupIndex()) {
            State.checkable = true;
            State.checked = FButton->Down();
        }
        return State;
    }

    // Replaces the base class's list, so pressing is the one action offered; doAction and
    // keyBindingsForAction ignore other names.
    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& Action) override {
        if (Action == pressAction())
            FButton->Click();
    }

    QStringList keyBindingsForAction(const QString& Action) const override {
        if (Action != pressAction() || FButton->ShortCut().empty())
            return {};
        return {QString::fromUtf8(FButton->ShortCut())};
    }

  private:
    TSpeedButton* FButton;
};

QAccessibleInterface* AccessibleOf(const QString&, QObject* Object) {
    if (!Object || !Object->isWidgetType())
        return nullptr;
    auto* Widget = static_cast<QWidget*>(Object);
    if (auto* Window = dynamic_cast<FormWindow*>(Widget))
        return new FormAccessible(Window);
    // A null control stays null through the casts below, so the widget is left to Qt's own
    // interface.
    TControl* Control = ControlOf(Widget);
    // The static cast holds only while a speed button's widget is a QToolButton.
    if (auto* Button = dynamic_cast<TSpeedButton*>(Control))
        return new SpeedButtonAccessible(static_cast<QToolButton*>(Widget), Button);
    if (dynamic_cast<TPanel*>(Control) || dynamic_cast<TRadioGroup*>(Control))
        return new GroupAccessible(Widget, Control);
    return nullptr;
}

} // namespace

void InstallAccessibility(std::function<bool(const TForm*)> IsMainForm) {
    MainFormTest() = std::move(IsMainForm);
    QAccessible::installFactory(AccessibleOf);
}
