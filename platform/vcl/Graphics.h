#pragma once
// Colours and fonts.

#include "platform/core/AnsiString.h"

#include <cstdint>
#include <functional>

// 0x00BBGGRR for fixed colours; system colours have the high bit set.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clWindow = 0x80000005;

constexpr std::uint8_t DEFAULT_CHARSET = 1;
constexpr std::uint8_t RUSSIAN_CHARSET = 204;
constexpr std::uint8_t OEM_CHARSET = 255;

using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;

// A font as the forms describe it: face name, height in pixels (negative:
// character height), style, colour and character set. Every change is
// reported to the control that uses the font, which redraws with it.
class TFont {
  public:
    const AnsiString& Name() const { return FName; }
    int Height() const { return FHeight; }
    TFontStyles Style() const { return FStyle; }
    TColor Color() const { return FColor; }
    std::uint8_t Charset() const { return FCharset; }

    void SetName(const AnsiString& Value);
    void SetHeight(int Value);
    void SetStyle(TFontStyles Value);
    void SetColor(TColor Value);
    void SetCharset(std::uint8_t Value);
    void Assign(const TFont& Source);

    std::function<void()> OnChange;

  private:
    void Changed();
    AnsiString FName = "MS Sans Serif";
    int FHeight = -11;
    TFontStyles FStyle = 0;
    TColor FColor = clWindowText;
    std::uint8_t FCharset = DEFAULT_CHARSET;
};

enum TCursor { crDefault = 0, crHandPoint = -21 };
