// The temporary-folder rule as the Windows back-end applies it, which only
// the Windows checks under Wine would otherwise reach: no default folder, and
// the backslash as separator. The POSIX form is checked through the game
// (tests/game/bug_sound_test.cpp).
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

namespace platform {
namespace {

TEST(TempFolderRule, WithoutADefaultFolderAndWithBackslashes) {
    const struct {
        const char* temp;  // null: unset
        const char* tmp;
        const char* folder;
    } cases[] = {
        {"C:\\Users\\a\\Temp", nullptr, "C:\\Users\\a\\Temp\\"},
        {"C:\\Temp\\", "D:\\t", "C:\\Temp\\"},
        {"", "D:\\t", "D:\\t\\"},
        {"C:/Temp/", nullptr, "C:/Temp/"},
        // Neither set, or both empty: no folder at all, and no separator
        // either, so that a bare file name lands in the current folder.
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        HeadlessPlatform system;
        if (c.temp)
            system.environment["TEMP"] = c.temp;
        if (c.tmp)
            system.environment["TMP"] = c.tmp;
        EXPECT_EQ(as_folder(first_named_folder(system, {"TEMP", "TMP"}).value_or(""), '\\'), c.folder)
            << "TEMP " << (c.temp ? c.temp : "unset") << ", TMP " << (c.tmp ? c.tmp : "unset");
    }
}

}  // namespace
}  // namespace platform
