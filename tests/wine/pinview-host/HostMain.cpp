// A host for Pinview.dll as the PIN-entry component drives it: the prompt runs on thread A, this
// program's main thread (B) and helpers report key events and end it. Checks what a host sees
// (results, timing, window geometry and styles, the callback and its thread, what is painted) and
// keeps pictures of the prompt's looks as BMP files.
//
//   PinviewHost.exe <path of Pinview.dll> [folder for the pictures] [--unload-runs N]
//       every scenario, then N fresh processes for each early-unload delay (default 2)
//   PinviewHost.exe <path of Pinview.dll> --unload-after <ms>
//       one fresh process: frees the library <ms> after its first StartDlg; exit code the
//       FreeLibrary's duration in ms, or kChildFailed and above when a check failed
//
// Exit code 0 when every check passed.
//   PinviewHost.exe <path of Pinview.dll> --soak <prompts>
//       only the soak: prompts opened and ended one after the other (about 2 s each)
//
// The checks are split by theme: PromptChecks, ThreadChecks, UnloadChecks, SoakChecks.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "HostChecks.h"
#include "tests/tools/Watchdog.h"

using namespace pinview_host;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: PinviewHost <Pinview.dll> [folder for pictures] [--unload-runs N]\n"
                    "       PinviewHost <Pinview.dll> --unload-after <ms>\n"
                    "       PinviewHost <Pinview.dll> --soak <prompts>   (only the soak; 2 s an outcome)\n");
        return 2;
    }
    const std::string dllPath = windowsPath(argv[1]);
    if (argc > 3 && std::string(argv[2]) == "--unload-after")
        return unloadChild(dllPath, static_cast<DWORD>(std::atoi(argv[3])));
    int unloadRuns = 2;
    int soakPrompts = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--unload-runs" && i + 1 < argc) {
            unloadRuns = std::atoi(argv[++i]);
        } else if (std::string(argv[i]) == "--soak" && i + 1 < argc) {
            soakPrompts = std::atoi(argv[++i]);
        } else {
            pictures = windowsPath(argv[i]);
            makeFolders(pictures);
        }
    }
    // Four minutes for the scenarios, and up to 30 s for each fresh process.
    // A soak: 5 s for each prompt.
    const UINT_PTR limit = 240000 + 5 * 30000 * static_cast<UINT_PTR>(unloadRuns > 0 ? unloadRuns : 0) +
                           5000 * static_cast<UINT_PTR>(soakPrompts > 0 ? soakPrompts : 0);
    test_tools::startWatchdog(static_cast<DWORD>(limit), "FAIL - the host did not finish in time");
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    const bool exported = api.Take(LoadLibraryA(dllPath.c_str()));
    check(api.Module != nullptr, "Pinview.dll loads");
    if (!api.Module) return 1;
    check(exported, "the four functions are exported undecorated");
    if (!exported) return 1;

    if (soakPrompts > 0) {
        promptSoak(soakPrompts);
        std::printf("%s: %d failed\n", failureCount() ? "FAILED" : "passed", failureCount());
        return failureCount() ? 1 : 0;
    }

    refusalsWithoutPrompt();
    defaultPrompt();
    cancelWithCallback();
    wideNullCallbackEscape();
    twoPromptsAtOnce();
    keyStressWhilePainting();
    endWaitUnderFlood();
    keysDuringOutcome();
    unloadWithPromptOpen(dllPath);
    loadFreeCycles(dllPath);
    unloadSoonAfterStart(dllPath, self, unloadRuns);

    if (!pictures.empty()) std::printf("pictures of the prompt: %s\n", pictures.c_str());
    std::printf("%s: %d failed\n", failureCount() ? "FAILED" : "passed", failureCount());
    return failureCount() ? 1 : 0;
}