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

TEST(FileNameRules, OnlyWindowsHasPortsAmongGroupFileNames) {
  struct Case {
    std::string_view stem;
    bool on_windows;
  };
  for (Case c : {Case{"COM", true},
                 {"LPT", true},
                 {"com", true},
                 {"lPt", true},
                 {"CON", false},  // CON0.GRP is a file: only the name CON alone is the console
                 {"COM1", false},
                 {"CO", false},
                 {"", false},
                 {"XCOM", false}}) {
    EXPECT_EQ(WindowsFileNameRules.names_a_device(c.stem), c.on_windows) << c.stem;
    EXPECT_FALSE(PosixFileNameRules.names_a_device(c.stem)) << c.stem;
  }
}

}  // namespace
}  // namespace asc2grp
