// Names are compared as the system compares them: ASCII letters without regard to case, every other
// byte (Windows-1252 letters included) as it stands.
#include <gtest/gtest.h>

#include "platform/TextCase.h"

namespace {

TEST(TextCase, FoldsAsciiLettersOnly) {
    EXPECT_EQ("INST360.INI -D", platform::upperCase("Inst360.ini -d"));
    EXPECT_EQ("usb\\vid_2f1a&pid_c560", platform::lowerCase("USB\\VID_2F1A&PID_C560"));
    // ä/Ä (0xE4/0xC4), @ [ ` { around the letters keep their bytes.
    EXPECT_EQ("GER\xE4T\xC4@[`{", platform::upperCase("ger\xE4t\xC4@[`{"));
    EXPECT_EQ("ger\xE4t\xC4@[`{", platform::lowerCase("GER\xE4T\xC4@[`{"));
}

TEST(TextCase, SameIgnoringCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"ReaderName", "READERNAME", true},  {"readername", "ReaderName", true},
        {"ReaderName", "ReaderNames", false}, {"Ger\xE4t", "GER\xC4T", false},  // no folding above ASCII
        {"", "", true},                       {"[", "{", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.same, platform::sameIgnoringCase(c.a, c.b)) << c.a << " / " << c.b;
}

}  // namespace
