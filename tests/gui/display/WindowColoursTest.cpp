// The colours of the window's and the About box's texts as drawn, under a light palette and a
// dark one, read from the pixels: the text's colour against the background around it.
#include "tests/gui/form/MainWindowFixture.h"

#include "oprog/Oprog.h"
#include "platform/core/Contrast.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPointer>

#include <map>

namespace {

// A dark desktop theme's palette: light grey text on dark grey, buttons a shade lighter than the
// window, edit fields a shade darker.
QPalette DarkPalette() {
    QPalette Palette(QColor(0x35, 0x35, 0x35), QColor(0x32, 0x32, 0x32));
    for (const QPalette::ColorRole Role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::BrightText})
        Palette.setColor(Role, QColor(0xEE, 0xEE, 0xEC));
    Palette.setColor(QPalette::Base, QColor(0x2D, 0x2D, 0x2D));
    return Palette;
}

Rgb ToRgb(QRgb Pixel) {
    return {static_cast<std::uint8_t>(qRed(Pixel)), static_cast<std::uint8_t>(qGreen(Pixel)),
            static_cast<std::uint8_t>(qBlue(Pixel))};
}

// What a text looks like: the colour most of its area has is the background, and the colour that
// stands out most from it, in more than a stray pixel or two, is the text's own (a glyph's edges
// are blends of the two).
struct Reading {
    QRgb Ink = 0;
    QRgb Background = 0;
    double Ratio = 1;
};

std::ostream& operator<<(std::ostream& Out, const Reading& R) {
    return Out << QColor(R.Ink).name().toStdString() << " on "
               << QColor(R.Background).name().toStdString() << ", " << R.Ratio << ":1";
}

Reading Read(const QImage& Area) {
    std::map<QRgb, int> Counts;
    for (int Y = 0; Y < Area.height(); ++Y) {
        for (int X = 0; X < Area.width(); ++X)
            ++Counts[Area.pixel(X, Y) | 0xFF000000u];
    }
    Reading Result;
    int Most = 0;
    for (const auto& [Pixel, Count] : Counts) {
        if (Count > Most)
            Most = Count, Result.Background = Pixel;
    }
    for (const auto& [Pixel, Count] : Counts) {
        const double Ratio = ContrastRatio(ToRgb(Pixel), ToRgb(Result.Background));
        if (Count >= 3 && Ratio > Result.Ratio)
            Result.Ink = Pixel, Result.Ratio = Ratio;
    }
    return Result;
}

// A text as it is drawn on the screen: the widget's own drawing over its parent's background,
// without the siblings that lie over it (the About box's name lies over its shadow).
struct Text {
    const char* Name;
    QWidget* Widget;
    // The part of the widget that holds the text, clear of frames and other drawings.
    QRect Part;
    // The colour the design gives it, where the design fixes one.
    std::optional<QRgb> Designed;
};

Reading ReadText(const Text& T) {
    QCoreApplication::processEvents();
    const QWidget* Parent = T.Widget->parentWidget();
    QImage Area(T.Widget->size(), QImage::Format_RGB32);
    Area.fill(Parent->palette().color(Parent->backgroundRole()));
    {
        QPainter Painter(&Area);
        Painter.drawPixmap(0, 0, T.Widget->grab());
    }
    return Read(Area.copy(T.Part));
}

// The widget less a margin for its frame.
QRect Inside(const QWidget* Widget, int Margin) {
    return Widget->rect().adjusted(Margin, Margin, -Margin, -Margin);
}

constexpr QRgb Blue = 0xFF0000FF, Navy = 0xFF000080, Maroon = 0xFF800000, Purple = 0xFF800080;

class WindowColoursTest : public MainWindowTest {
  protected:
    void SetUp() override {
        Light = QApplication::palette();
        if (StartsDark())
            QApplication::setPalette(DarkPalette());
        MainWindowTest::SetUp();
        Form->Memo1->Lines()->SetText("Text in the editor");
    }
    void TearDown() override {
        for (TFOprog* About : Abouts) {
            QPointer<QWidget> Widget = About->Widget();
            About->Close();
            EXPECT_TRUE(QTest::qWaitFor([&] { return Widget.isNull(); }));
        }
        MainWindowTest::TearDown();
        QApplication::setPalette(Light);
    }
    // Whether the desktop's palette is dark when the program starts.
    virtual bool StartsDark() const { return false; }

    TFOprog* OpenAbout() {
        Form->OProgClick(nullptr);
        Abouts.push_back(FOprog);
        return FOprog;
    }

    // The command column, the letter, the target's group and its choices, the push buttons and
    // the editor.
    std::vector<Text> WindowTexts() const {
        auto Whole = [](const char* Name, TControl* Control, int Margin) {
            return Text{Name, Control->Widget(), Inside(Control->Widget(), Margin), std::nullopt};
        };
        QWidget* Group = Form->RadioGroup1->Widget();
        QWidget* Editor = static_cast<QAbstractScrollArea*>(Form->Memo1->Widget())->viewport();
        const QFontMetrics Metrics = Group->fontMetrics();
        std::vector<Text> Texts = {
            {"RadioGroup1's caption", Group,
             QRect(8, 0, Metrics.horizontalAdvance("Перекодировать") + 4, Metrics.height()),
             std::nullopt},
            {"Memo1", Editor, Editor->rect(), std::nullopt},
            Whole("Label1", Form->Label1, 0),
            Whole("RadioButton1", Form->RadioButton1, 0),
            Whole("RadioButton2", Form->RadioButton2, 0),
            Whole("Load", Form->Load, 3),
            Whole("Button1", Form->Button1, 3),
        };
        for (TSpeedButton* Button :
             {Form->CkDos, Form->CkWin, Form->Eng, Form->SpeedButton9, Form->SpeedButton10,
              Form->Zagl, Form->SpeedButton1, Form->SpeedButton2, Form->Trans, Form->Rus}) {
            Texts.push_back(Whole(Button->Caption().c_str(), Button, 2));
            Texts.back().Designed = Blue;
        }
        return Texts;
    }

    static std::vector<Text> AboutTexts(TFOprog* About) {
        auto Label = [](const char* Name, TLabel* Control, QRgb Designed) {
            return Text{Name, Control->Widget(), Control->Widget()->rect(), Designed};
        };
        return {Label("the name's shadow", About->Label1, Maroon),
                Label("the name", About->Label2, Purple),
                Label("the version", About->Label3, Purple),
                Label("the author", About->Label4, Navy),
                Label("the home page", About->Label5, Blue),
                Label("the address", About->Label6, Blue),
                Label("the maker", About->Label7, Navy)};
    }

    // Every text reaches the minimum contrast; with the designed colours exactly where asked.
    static void ExpectLegible(const std::vector<Text>& Texts, bool Designed) {
        for (const Text& T : Texts) {
            const Reading R = ReadText(T);
            EXPECT_GE(R.Ratio, LegibleContrast) << T.Name << ": " << R;
            if (Designed && T.Designed) {
                EXPECT_EQ(QColor(R.Ink), QColor(*T.Designed)) << T.Name << ": " << R;
            }
        }
    }

    QPalette Light;
    std::vector<TFOprog*> Abouts;
};

class DarkStartTest : public WindowColoursTest {
    bool StartsDark() const override { return true; }
};

TEST_F(WindowColoursTest, LightPaletteShowsTheDesignedColours) {
    ExpectLegible(WindowTexts(), true);
    ExpectLegible(AboutTexts(OpenAbout()), true);
}

TEST_F(DarkStartTest, EveryTextIsLegible) {
    ExpectLegible(WindowTexts(), false);
    ExpectLegible(AboutTexts(OpenAbout()), false);
}

// The desktop switches its theme while the windows are open, and back.
TEST_F(WindowColoursTest, PaletteChangeAtRunTimeRecoloursTheOpenWindows) {
    TFOprog* About = OpenAbout();
    QApplication::setPalette(DarkPalette());
    ExpectLegible(WindowTexts(), false);
    ExpectLegible(AboutTexts(About), false);
    QApplication::setPalette(Light);
    ExpectLegible(WindowTexts(), true);
    ExpectLegible(AboutTexts(About), true);
}

} // namespace
