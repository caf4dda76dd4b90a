#pragma once
// What both programs' main windows add to their system menu, for the window tests.
#include <windows.h>

#include <gtest/gtest.h>

namespace wintest {

// The system menu of `window` ends with a separator and the About item `aboutId` named `aboutText`,
// and the window's drag icon is the program's icon `iconId`. Call it inside ASSERT_NO_FATAL_FAILURE.
inline void expectAboutItemAndIcon(HWND window, UINT aboutId, const char* aboutText, int iconId) {
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_TRUE(menu);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(aboutId, GetMenuItemID(menu, count - 1));
    char item[100] = {};
    GetMenuStringA(menu, count - 1, item, sizeof item, MF_BYPOSITION);
    EXPECT_STREQ(aboutText, item);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(menu, count - 2, TRUE, &info);
    EXPECT_TRUE(info.fType & MFT_SEPARATOR);
    EXPECT_EQ(reinterpret_cast<LRESULT>(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(iconId))),
              SendMessageA(window, WM_QUERYDRAGICON, 0, 0));
}

}  // namespace wintest
