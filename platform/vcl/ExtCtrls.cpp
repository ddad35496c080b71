/*
 * Draws the panel, the bevel line or box and the captioned group frame with small custom widgets,
 * one class behind each control. The controls keep no drawing state of their own: their setters
 * write it into the widget and ask for a repaint, and paintEvent reads it back. Colours come from
 * the widget's palette, so the colours TControl puts there show at the next paint.
 */
#include "platform/vcl/ExtCtrls.h"

#include <QPainter>
#include <QWidget>
#include <qdrawutil.h>

namespace {

class PanelWidget : public QWidget {
  public:
    // Without this the parent's background would show through instead of the panel's own palette
    // colour.
    PanelWidget() { setAutoFillBackground(true); }

    // The border line takes a pixel off the client area on each side; the
    // raised bevel is drawn inside the client area.
    void SetBorder(bool Border) {
        FBorder = Border;
        const int Inset = Border ? 1 : 0;
        // TWinControl reads these margins for the size and origin of the client area, so the
        // children have to be laid out again after a change.
        setContentsMargins(Inset, Inset, Inset, Inset);
        update();
    }

    void SetBevelOuter(TBevelCut Bevel) {
        FBevel = Bevel;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        QRect Area = rect();
        if (FBorder) {
            Painter.setPen(palette().color(QPalette::Shadow));
            // A one-pixel outline reaches one pixel past the rectangle's width and height: for a
            // panel 100 wide, a rectangle of 99 covers columns 0 to 99.
            Painter.drawRect(Area.adjusted(0, 0, -1, -1));
            Area.adjust(1, 1, -1, -1);
        }
        // No fill brush is passed, so only the edges are drawn and the background stays.
        if (FBevel != bvNone)
            qDrawShadePanel(&Painter, Area, palette(), FBevel == bvLowered, 1);
    }

  private:
    bool FBorder = false;
    TBevelCut FBevel = bvRaised;
};

class BevelWidget : public QWidget {
  public:
    TBevelShape Shape = bsBox;
    TBevelCut Style = bvLowered;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (Style == bvNone)
            return;
        QPainter Painter(this);
        // A dark line followed by a light one looks engraved; the raised style swaps the two.
        const bool Lowered = Style == bvLowered;
        const QColor Outer = palette().color(Lowered ? QPalette::Dark : QPalette::Light);
        const QColor Inner = palette().color(Lowered ? QPalette::Light : QPalette::Dark);
        switch (Shape) {
        // The line shapes paint two pixels along one edge and leave the rest of the widget
        // untouched.
        case bsLeftLine:
            Painter.setPen(Outer);
            Painter.drawLine(0, 0, 0, height() - 1);
            Painter.setPen(Inner);
            Painter.drawLine(1, 0, 1, height() - 1);
            break;
        case bsTopLine:
            Painter.setPen(Outer);
            Painter.drawLine(0, 0, width() - 1, 0);
            Painter.setPen(Inner);
            Painter.drawLine(0, 1, width() - 1, 1);
            break;
        case bsBox:
            qDrawShadeRect(&Painter, rect(), palette(), Lowered, 1);
            break;
        }
    }
};

// The cast holds because the TPanel constructor always creates a PanelWidget.
PanelWidget* PanelOf(TPanel* Panel) {
    return static_cast<PanelWidget*>(Panel->Widget());
}

BevelWidget* BevelOf(TBevel* Bevel) {
    return static_cast<BevelWidget*>(Bevel->Widget());
}

} // namespace

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, new PanelWidget) {
    SetTabStop(false);
}

void TPanel::SetBorderStyle(TBorderStyle Value) {
    PanelOf(this)->SetBorder(Value == bsSingleBorder);
    // The children keep their places in the client area, which moved.
    AlignControls();
}

void TPanel::SetBevelOuter(TBevelCut Value) {
    PanelOf(this)->SetBevelOuter(Value);
}

TBevel::TBevel(TComponent* AOwner) : TControl(AOwner, new BevelWidget) {}

void TBevel::SetShape(TBevelShape Value) {
    BevelOf(this)->Shape = Value;
    Widget()->update();
}

void TBevel::SetStyle(TBevelCut Value) {
    BevelOf(this)->Style = Value;
    Widget()->update();
}

namespace {

// A group frame drawn as the classic one: an etched line whose top runs through
// the middle of the caption, so that controls laid over it sit inside the frame.
class GroupFrameWidget : public QWidget {
  public:
    QString Title;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        const QFontMetrics Metrics = fontMetrics();
        // With a font 16 pixels high the line runs at 8, and the frame takes the height below it.
        const int LineTop = Metrics.height() / 2;
        qDrawShadeRect(&Painter, QRect(0, LineTop, width(), height() - LineTop), palette(), true);
        if (Title.isEmpty())
            return;
        // The caption starts 8 pixels in and gets 2 spare pixels on either side. Filling this area
        // first wipes out the frame line behind the text.
        const QRect TitleArea(8, 0, Metrics.horizontalAdvance(Title) + 4, Metrics.height());
        Painter.fillRect(TitleArea, palette().color(QPalette::Window));
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.drawText(TitleArea, Qt::AlignCenter, Title);
    }
};

} // namespace

TRadioGroup::TRadioGroup(TComponent* AOwner) : TWinControl(AOwner, new GroupFrameWidget) {
    SetTabStop(false);
}

void TRadioGroup::CaptionChanged() {
    // SetCaption calls this after storing the new text, so Caption() is already current.
    static_cast<GroupFrameWidget*>(Widget())->Title = QString::fromUtf8(Caption());
    Widget()->update();
}
