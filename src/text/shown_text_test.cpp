#include "text/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace asc2grp {
namespace {

std::string Shown(std::string_view name, bool keep_bytes) {
  std::string shown;
  ShowNameAs(name, keep_bytes, [&shown](std::string_view piece) { shown.append(piece); });
  return shown;
}

// A character that turns the text after it around (a bidirectional control) or hides
// where it stands is shown as \xHH of its UTF-8 bytes, as a control character is, in the
// table's form and in the form that keeps the bytes alike; the characters beside them, and
// the same bytes in a name of code page 437, are letters like any other.
TEST(ShowNameAs, EscapesWhatTurnsOrHidesTheTextAroundIt) {
  struct Case {
    std::string_view name;
    std::string_view shown;       // as the table shows it
    std::string_view kept_bytes;  // as --raw, and a host showing code page 437, do
  };
  for (Case c : {
           Case{"report\xE2\x80\xAE"
                "fdp.txt",
                "report\\xE2\\x80\\xAEfdp.txt", "report\\xE2\\x80\\xAEfdp.txt"},  // U+202E
           {"\xE2\x80\x8B\xE2\x80\x8C\xE2\x80\x8D\xE2\x80\x8E\xE2\x80\x8F",       // U+200B-U+200F
            "\\xE2\\x80\\x8B\\xE2\\x80\\x8C\\xE2\\x80\\x8D\\xE2\\x80\\x8E\\xE2\\x80\\x8F",
            "\\xE2\\x80\\x8B\\xE2\\x80\\x8C\\xE2\\x80\\x8D\\xE2\\x80\\x8E\\xE2\\x80\\x8F"},
           {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD",  // U+202A-U+202D
            "\\xE2\\x80\\xAA\\xE2\\x80\\xAB\\xE2\\x80\\xAC\\xE2\\x80\\xAD",
            "\\xE2\\x80\\xAA\\xE2\\x80\\xAB\\xE2\\x80\\xAC\\xE2\\x80\\xAD"},
           {"\xE2\x81\xA0\xE2\x81\xA6\xE2\x81\xA9",  // U+2060, U+2066, U+2069
            "\\xE2\\x81\\xA0\\xE2\\x81\\xA6\\xE2\\x81\\xA9",
            "\\xE2\\x81\\xA0\\xE2\\x81\\xA6\\xE2\\x81\\xA9"},
           {"\xEF\xBB\xBF"
            "AB0.GRP",
            "\\xEF\\xBB\\xBFAB0.GRP", "\\xEF\\xBB\\xBFAB0.GRP"},  // U+FEFF
           {"c1\xC2\x9B"
            "31m",
            "c1\\xC2\\x9B31m", "c1\\xC2\\x9B31m"},  // U+009B
           // Their neighbours are seen: U+200A, U+2010, U+2029, U+202F, U+205F, U+2061,
           // U+2065, U+206A, U+FEFE, U+00A0.
           {"\xE2\x80\x8A\xE2\x80\x90\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\x9F\xE2\x81\xA1",
            "\xE2\x80\x8A\xE2\x80\x90\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\x9F\xE2\x81\xA1",
            "\xE2\x80\x8A\xE2\x80\x90\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\x9F\xE2\x81\xA1"},
           {"\xE2\x81\xA5\xE2\x81\xAA\xEF\xBB\xBE\xC2\xA0",
            "\xE2\x81\xA5\xE2\x81\xAA\xEF\xBB\xBE\xC2\xA0",
            "\xE2\x81\xA5\xE2\x81\xAA\xEF\xBB\xBE\xC2\xA0"},
           // A control byte and a backslash as ever.
           {"a\\b\x1B\x7F", "a\\\\b\\x1B\\x7F", "a\\\\b\\x1B\\x7F"},
           // Not UTF-8 (the \x90 of code page 437's E acute): each byte is a letter of code
           // page 437, shown as its UTF-8 form or kept as it is.
           {"\x90\xE2\x80\xAE", "\xC3\x89\xCE\x93\xC3\x87\xC2\xAB", "\x90\xE2\x80\xAE"},
       }) {
    EXPECT_EQ(Shown(c.name, false), c.shown) << testing::PrintToString(c.name);
    EXPECT_EQ(Shown(c.name, true), c.kept_bytes) << testing::PrintToString(c.name);
  }
}

}  // namespace
}  // namespace asc2grp
