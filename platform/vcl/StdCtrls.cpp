/*
 * Wraps Qt's label, push button and radio button as VCL-style controls. Each constructor creates
 * the Qt widget and hands it to the base class, and later calls reach it again through Widget().
 * Caption changes are pushed into the widget, and clicks come back through Qt signals to OnClick,
 * run inside Guarded. A label also asks for a refit when its caption, font or alignment changes.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Guard.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

QLabel* LabelOf(const TLabel* Label) {
    // The cast holds because the TLabel constructor always passes a QLabel to its base.
    return static_cast<QLabel*>(Label->Widget());
}

QRadioButton* RadioOf(const TRadioButton* Button) {
    return static_cast<QRadioButton*>(Button->Widget());
}

Qt::Alignment ToQtAlignment(TAlignment Value) {
    switch (Value) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignTop;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

} // namespace

// --- TLabel ---

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, new QLabel) {
    QLabel* Label = LabelOf(this);
    Label->setTextFormat(Qt::PlainText);
    Label->setAlignment(ToQtAlignment(FAlignment));
    Label->setAutoFillBackground(true);
}

void TLabel::SetAlignment(TAlignment Value) {
    // Stored before Refit, since Fitted reads the field and not the widget's alignment.
    FAlignment = Value;
    LabelOf(this)->setAlignment(ToQtAlignment(Value));
    Refit();
}

void TLabel::SetAutoSize(bool Value) {
    FAutoSize = Value;
    if (Value)
        Refit();
    else
        KeepShownBounds();
}

void TLabel::SetTransparent(bool Value) {
    LabelOf(this)->setAutoFillBackground(!Value);
}

void TLabel::CaptionChanged() {
    LabelOf(this)->setText(QString::fromUtf8(Caption()));
    Refit();
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    Refit();
}

TControl::TBounds TLabel::Fitted(const TBounds& Given) const {
    if (!FAutoSize)
        return Given;
    const QLabel* Label = LabelOf(this);
    const QFontMetrics Metrics(Label->font());
    // The width is that of the text on one line. With Left 10, Width 100 and a 60 pixel text, a
    // right-justified label moves to Left 50, so its right edge stays at 110; a centred one stays
    // at Left 10.
    const int TextWidth = Metrics.horizontalAdvance(Label->text());
    const int Left =
        FAlignment == taRightJustify ? Given.Left + Given.Width - TextWidth : Given.Left;
    return {Left, Given.Top, TextWidth, Metrics.height()};
}

// --- TButton ---

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, new QPushButton) {
    auto* Button = static_cast<QPushButton*>(Widget());
    QObject::connect(Button, &QPushButton::clicked, Button, [this] { Click(); });
}

void TButton::Click() {
    if (OnClick)
        Guarded([this] { OnClick(this); });
}

void TButton::CaptionChanged() {
    static_cast<QPushButton*>(Widget())->setText(QString::fromUtf8(Caption()));
}

// --- TRadioButton ---

// Qt keeps the siblings exclusive; the checked one is the tab stop.
TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner, new QRadioButton) {
    QRadioButton* Button = RadioOf(this);
    // A new button is unchecked and has sent no toggled signal yet, so the tab stop is cleared by
    // hand.
    SetTabStop(false);
    QObject::connect(Button, &QRadioButton::toggled, Button,
                     [this](bool Checked) { SetTabStop(Checked); });
    // Qt emits clicked for a user's click but not for setChecked, so SetChecked moves the tab stop
    // through toggled without running OnClick.
    QObject::connect(Button, &QRadioButton::clicked, Button, [this] {
        if (OnClick)
            Guarded([this] { OnClick(this); });
    });
}

bool TRadioButton::Checked() const {
    return RadioOf(this)->isChecked();
}

void TRadioButton::SetChecked(bool Value) {
    QRadioButton* Button = RadioOf(this);
    // Qt will not uncheck the checked button of an exclusive group by itself.
    Button->setAutoExclusive(Value);
    Button->setChecked(Value);
    // Exclusivity comes back only after the state is set. When checking, it was never off, so Qt
    // unchecks the siblings.
    Button->setAutoExclusive(true);
}

void TRadioButton::CaptionChanged() {
    RadioOf(this)->setText(QString::fromUtf8(Caption()));
}
