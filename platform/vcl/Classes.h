#pragma once
// Base classes and event types shared by every component of the framework layer.

#include "platform/core/AnsiString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TObject {
  public:
    virtual ~TObject() = default;
};

// A component owns the components created with it as owner and destroys them,
// newest first, when it is destroyed itself.
class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }

  protected:
    // Destroys the owned components now (a form does this after OnDestroy).
    void DestroyComponents();

  private:
    friend class TApplication;
    void RemoveComponent(TComponent* AComponent);
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
};

// Modifier and mouse-button state, as a set of bits.
using TShiftState = std::uint8_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;

enum TMouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
// Key-down codes: '0'..'9' and 'A'..'Z' are their ASCII values, the keypad's digits follow
// VK_NUMPAD0, the function keys VK_F1.
constexpr std::uint16_t VK_ESCAPE = 0x1B;
constexpr std::uint16_t VK_NUMPAD0 = 0x60;
constexpr std::uint16_t VK_F1 = 0x70;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// Binds a method of a form to an event, as the form designer does.
template <class T, class R, class... A> auto Bind(T* Object, R (T::*Method)(A...)) {
    return [Object, Method](A... Args) { return (Object->*Method)(Args...); };
}
