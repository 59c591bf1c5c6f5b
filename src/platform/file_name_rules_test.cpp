#include "platform/file_name_rules.h"

#include <gtest/gtest.h>

namespace asc2grp {
namespace {

TEST(FileNameRules, EachHostNamesItsPathCharacters) {
  struct Case {
    char c;
    bool on_posix, on_windows;
  };
  for (Case c : {Case{'/', true, true},
                 {'\0', true, true},
                 {'\\', false, true},
                 {':', false, true},
                 {'.', false, false},
                 {'a', false, false},
                 {'\x90', false, false}}) {
    EXPECT_EQ(PosixFileNameRules.path_characters.find(c.c) != std::string_view::npos, c.on_posix)
        << int{c.c};
    EXPECT_EQ(WindowsFileNameRules.path_characters.find(c.c) != std::string_view::npos,
              c.on_windows)
        << int{c.c};
  }
}

TEST(FileNameRules, OnlyWindowsHasDevicesAmongGroupFileNames) {
  // Each identifier makes the names identifier, 0 to 999 and ".GRP": NUL. makes NUL.0.GRP,
  // con.x makes CON.X0.GRP, lpt1. makes LPT1.0.GRP and com makes COM0.GRP to COM9.GRP, which
  // Windows reads as devices. Blanks before the dot are dropped (NUL .); \xFD is code page
  // 437's superscript two.
  for (std::string_view identifier :
       {"COM",   "LPT",   "com",   "lPt",   "NUL.",  "nul.",     "Nul.x",
        "CON.",  "con.x", "PRN.",  "AUX.",  "aux..", "NUL .",    "CON  .",
        "COM0.", "com9.", "LPT0.", "lpt1.", "LPT9.", "COM\xFD.", "lpt\xFD."}) {
    EXPECT_TRUE(WindowsFileNameRules.names_a_device(identifier)) << identifier;
    EXPECT_FALSE(PosixFileNameRules.names_a_device(identifier)) << identifier;
  }
  // Files, such as CON0.GRP (only the name CON alone is the console), COM10.GRP, COM.0.GRP
  // (COM alone is no port), COM\xFC.0.GRP (a superscript n is no digit) and A.NUL0.GRP.
  for (std::string_view identifier :
       {"CON", "NUL", "prn", "AUX", "COM1", "COM.", "LPT.", "COM\xFC.", "LPT\xFD", "NULL.", "NU.",
        "CONX.", "A.NUL", ".NUL", "N UL.", "", ".", "CO", "XCOM"}) {
    EXPECT_FALSE(WindowsFileNameRules.names_a_device(identifier)) << identifier;
    EXPECT_FALSE(PosixFileNameRules.names_a_device(identifier)) << identifier;
  }
}

}  // namespace
}  // namespace asc2grp
