#include "text/code_page_437.h"

#include <array>

namespace asc2grp {
namespace {

// Code page 437 from 0x80 to 0xFF. 0xFF is the no-break space.
constexpr std::array<std::string_view, 128> UpperHalf = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",       // 80
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",       // 90
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",       // A0
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",       // B0
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",       // C0
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",       // D0
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",       // E0
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00a0",  // F0
};

constexpr std::array<char, 128> Ascii = [] {
  std::array<char, 128> chars{};
  for (unsigned code = 0; code < chars.size(); ++code) chars[code] = static_cast<char>(code);
  return chars;
}();

}  // namespace

std::string_view Utf8OfCodePage437(char c) {
  auto code = static_cast<unsigned char>(c);
  if (code < 0x80) return {&Ascii[code], 1};
  return UpperHalf[code - 0x80];
}

}  // namespace asc2grp
