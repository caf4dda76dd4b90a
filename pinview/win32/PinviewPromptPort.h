#pragma once
// The prompt's port on Windows: its lock, the loader, the window (PinviewWindow.h), the registry's
// texts and the clock.
#include <windows.h>

#include <string>

#include "PinviewLock.h"
#include "PinviewPrompt.h"
#include "PinviewWindow.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32System.h"

namespace pinview {

class TWin32PromptPort : public TPromptPort {
public:
    // `module`: the library's own, whose references a start takes and gives back.
    TWin32PromptPort(HMODULE module, TPromptWindow& window);

    // The prompt's lock, the first in the library's lock order: the window's lock may be taken
    // under it (label changes), nothing else.
    void Enter() override;
    void Leave() override;
    void ReleaseLibraryElsewhere() override;
    void RunWindow(const TDlgParamsBlock& params, const TPromptGeometry& geometry, const std::string& promptText,
                   const std::string& cancelCaption) override;
    void ApplyKey(std::int32_t event, const std::string& promptText) override;
    void ShowOutcome(const std::optional<std::string>& statusText, std::uint32_t color) override;
    void DisableCancel() override;
    void CloseWindow() override;
    bool AskWindowThreadToEnd(std::int32_t outcome) override;
    bool OnWindowThread() override;
    void CallBack(TOpaqueCallback callback) override;
    std::string LanguageText(int id) override;
    void WaitWithMessages(std::uint32_t milliseconds) override;

private:
    bool isNtFamily();

    HMODULE Module;
    TPromptWindow& Window;
    TLock Lock;
    platform::win32::Win32Registry Registry;
    platform::win32::Win32System System;
};

}  // namespace pinview
