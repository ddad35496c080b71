// Key-down events: virtual-key codes by the physical key, modifiers, once per
// key at the control that receives it, before the control itself.
#include "PlatformFixture.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/internal/InputTranslation.h"

#include <QKeyEvent>

#include <chrono>
#include <string>
#include <thread>

namespace {

QKeyEvent KeyPress(int Key, Qt::KeyboardModifiers Modifiers, quint32 KeyCode,
                   const QString& Text = {}, bool AutoRepeat = false) {
    return QKeyEvent(QEvent::KeyPress, Key, Modifiers, KeyCode, 0, 0, Text, AutoRepeat);
}

// Ctrl+1 as the window system delivers it at a time in milliseconds: pressed, or repeated
// while held.
void SendCtrl1(QWidget* Receiver, quint64 At, bool AutoRepeat) {
    QKeyEvent Event = KeyPress(Qt::Key_1, Qt::ControlModifier, 0, {}, AutoRepeat);
    Event.setTimestamp(At);
    QCoreApplication::sendEvent(Receiver, &Event);
}

class KeysTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Panel = Make<TPanel>(Form.get(), 0, 150, 300, 50);
        Button = Make<TButton>(Panel, 5, 5, 60, 25);
        Memo = Make<TMemo>(Form.get(), 0, 0, 300, 150);
        TWinControl* Controls[] = {Form.get(), Panel, Button, Memo};
        for (TWinControl* Control : Controls)
            Control->OnKeyDown = [this](TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
                // The modifier keys' own key-downs (VK_SHIFT ... VK_MENU) are left out.
                if (Key >= 0x10 && Key <= 0x12)
                    return;
                Log += Name(Sender) + ":" + std::to_string(Key) + "/" + std::to_string(Shift) + " ";
                if (Key == ConsumedKey)
                    Key = 0;
            };
    }
    std::string Name(TObject* Sender) const {
        return Sender == Form.get() ? "form"
               : Sender == Memo     ? "memo"
               : Sender == Button   ? "button"
                                    : "?";
    }

    TPanel* Panel = nullptr;
    TButton* Button = nullptr;
    TMemo* Memo = nullptr;
    std::string Log;
    std::uint16_t ConsumedKey = 0;
};

TEST_F(KeysTest, DigitsOfTheMainRowByTheirPhysicalKey) {
    const struct {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        quint32 KeyCode;
        std::uint16_t Vk;
    } Cases[] = {
        // Synthesised events have no key code: Qt's key decides.
        {Qt::Key_1, Qt::ControlModifier, 0, '1'},
        {Qt::Key_8, Qt::ControlModifier | Qt::ShiftModifier, 0, '8'},
        // Shift (or a layout) makes other characters of the same keys.
        {Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 10, '1'},
        {Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier, 12, '3'},
        {0x2116 /* № */, Qt::ShiftModifier, 12, '3'},
        {Qt::Key_ParenLeft, Qt::ShiftModifier, 18, '9'},
        {Qt::Key_0, Qt::ControlModifier, 19, '0'},
        // Keypad digits never count as the main row.
        {Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier, 87, 0x61},
        {Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier, 0, 0x61},
        {Qt::Key_End, Qt::KeypadModifier, 87, 0},
        {Qt::Key_A, Qt::ControlModifier, 38, 'A'},
        {Qt::Key_Return, Qt::NoModifier, 36, 0x0D},
        {Qt::Key_F5, Qt::NoModifier, 71, 0x74},
        {Qt::Key_unknown, Qt::NoModifier, 0, 0},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(VirtualKey(KeyPress(Case.Key, Case.Modifiers, Case.KeyCode)), Case.Vk)
            << "key " << Case.Key << " code " << Case.KeyCode;
    }
}

TEST_F(KeysTest, ShiftState) {
    EXPECT_EQ(KeyShift(Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier),
              ssCtrl | ssShift);
    EXPECT_EQ(KeyShift(Qt::AltModifier), ssAlt);
    EXPECT_EQ(MouseShift(Qt::LeftButton | Qt::MiddleButton, Qt::NoModifier), ssLeft | ssMiddle);
}

TEST_F(KeysTest, TheReceivingControlGetsTheKeyOnceAndThenProcessesIt) {
    QTest::keyClick(Memo->Widget(), Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(Memo->Widget(), Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(Button->Widget(), Qt::Key_4, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(Form->Widget(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(Log, "memo:49/5 memo:97/4 button:52/6 form:50/4 ");

    Log.clear();
    Memo->Clear();
    QTest::keyClick(Memo->Widget(), Qt::Key_X);
    EXPECT_EQ(Log, "memo:88/0 ");
    EXPECT_EQ(Memo->Lines()->GetText(), "x");
}

TEST_F(KeysTest, AutoRepeatedKeyDownsAreDeliveredToo) {
    SendCtrl1(Memo->Widget(), 1000, false);
    SendCtrl1(Memo->Widget(), 1500, true);
    SendCtrl1(Memo->Widget(), 1540, true);
    EXPECT_EQ(Log, "memo:49/4 memo:49/4 memo:49/4 ");
}

TEST_F(KeysTest, RepeatsThatCameWhileASlowHandlerRanAreDropped) {
    int Runs = 0;
    Memo->OnKeyDown = [&](TObject*, std::uint16_t&, TShiftState) {
        ++Runs;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    // The key is held through the first run (repeats every 30 ms), then released. Repeats
    // stamped within the run's 200 ms were queued behind it.
    SendCtrl1(Memo->Widget(), 10'000, false);
    for (quint64 At = 10'030; At < 10'200; At += 30)
        SendCtrl1(Memo->Widget(), At, true);
    EXPECT_EQ(Runs, 1);

    // A repeat that came after the run ended runs the handler again, and so does a new press
    // at any time.
    SendCtrl1(Memo->Widget(), 60'000, true);
    EXPECT_EQ(Runs, 2);
    SendCtrl1(Memo->Widget(), 60'010, false);
    EXPECT_EQ(Runs, 3);
}

TEST_F(KeysTest, AHandlerSettingKeyToZeroConsumesIt) {
    ConsumedKey = 'Y';
    QTest::keyClick(Memo->Widget(), Qt::Key_Y);
    QTest::keyClick(Memo->Widget(), Qt::Key_Z);
    EXPECT_EQ(Memo->Lines()->GetText(), "z");
}

} // namespace
