// Times Pinview.dll as its host sees it, rounds interleaved with a bare dialog:
//  - StartDlgEx until the prompt is visible, against a dialog from the same template (the library's
//    dialog 100) created the same way (DialogBoxParam on a thread of this host) with a procedure that
//    does nothing;
//  - OnKeyPressed until the mark label shows the change on screen (read back from the window);
//  - EndDlg's two-second wait: CPU time of the waiting thread and of the whole process over the wait.
//
//   PinviewBench.exe <Pinview.dll> ROUNDS
//
// Prints "result NAME COUNT MIN MEDIAN MAX" lines (BenchStats.h); exit code 1 when a prompt did not
// come up or a key event never showed.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "Pinview.h"
#include "tests/tools/Watchdog.h"

namespace {

int failures = 0;

void fail(const char* what) {
    std::printf("failed %s\n", what);
    std::fflush(stdout);
    ++failures;
}

double nowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::string windowsPath(std::string path) {
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

struct Api {
    HMODULE Module = nullptr;
    StartDlgExFunction StartDlgEx = nullptr;
    EndDlgFunction EndDlg = nullptr;
    OnKeyPressedFunction OnKeyPressed = nullptr;
} api;

template <typename T>
T entry(const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(api.Module, name)));
}

// A window on its own thread: the prompt, or the bare dialog.
struct Run {
    bool Bare = false;
    TDlgParams Params{};
    std::atomic<double> Started{0};
    HANDLE Thread = nullptr;
    DWORD ThreadId = 0;

    static INT_PTR CALLBACK bareProc(HWND window, UINT message, WPARAM, LPARAM) {
        if (message == WM_INITDIALOG) return TRUE;
        if (message == WM_CLOSE) {
            EndDialog(window, 0);
            return TRUE;
        }
        return FALSE;
    }
    static DWORD WINAPI Main(LPVOID self) {
        auto* run = static_cast<Run*>(self);
        run->Started = nowMs();
        if (run->Bare)
            DialogBoxParamA(api.Module, MAKEINTRESOURCEA(100), nullptr, &Run::bareProc, 0);
        else
            api.StartDlgEx(&run->Params, PINVIEW_MODE_ENTER_PIN, 0, nullptr);
        return 0;
    }
    void Start() {
        Params.Size = sizeof Params;
        Thread = CreateThread(nullptr, 0, &Run::Main, this, 0, &ThreadId);
    }
    bool Finished(DWORD ms) { return WaitForSingleObject(Thread, ms) == WAIT_OBJECT_0; }
    ~Run() {
        if (Thread) {
            WaitForSingleObject(Thread, 10000);
            CloseHandle(Thread);
        }
    }
};

BOOL CALLBACK visibleDialog(HWND window, LPARAM out) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(out) = window;
    return FALSE;
}

// Waits (yielding, not sleeping: the figure is a few milliseconds) for the run's window to be visible;
// gives the window and the time since the call.
HWND waitVisible(Run& run, double& took) {
    const double limit = nowMs() + 10000;
    while (nowMs() < limit) {
        HWND found = nullptr;
        if (run.ThreadId) EnumThreadWindows(run.ThreadId, &visibleDialog, reinterpret_cast<LPARAM>(&found));
        if (found && run.Started > 0) {
            took = nowMs() - run.Started;
            return found;
        }
        Sleep(0);
    }
    return nullptr;
}

// What the window shows in a rectangle of its client area, as 32-bit pixels.
std::vector<std::uint32_t> pixels(HWND window, const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    std::memcpy(out.data(), bits, out.size() * 4);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return out;
}

// The mark label of the default layout, in client coordinates.
const RECT kMarkArea = {165, 52, 286, 70};

double fileTimeMs(const FILETIME& t) {
    return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
}
double threadCpuMs() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    return fileTimeMs(kernel) + fileTimeMs(user);
}
double processCpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return fileTimeMs(kernel) + fileTimeMs(user);
}

std::vector<double> promptVisible, bareVisible, keyShown, endWall, endThreadShare, endProcessShare;

void bareRound() {
    Run run;
    run.Bare = true;
    run.Start();
    double took = 0;
    HWND window = waitVisible(run, took);
    if (!window) return fail("bare dialog did not show");
    bareVisible.push_back(took);
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (!run.Finished(5000)) fail("bare dialog did not close");
}

void promptRound(int keys) {
    Run run;
    run.Start();
    double took = 0;
    HWND prompt = waitVisible(run, took);
    if (!prompt) return fail("prompt did not show");
    promptVisible.push_back(took);
    Sleep(300);  // the prompt settles (first paint, topmost, foreground)

    // Marks, then clearing them: each event must change what the mark label shows.
    for (int k = 0; k < keys; ++k) {
        const int32_t event = k % 5 == 4 ? PINVIEW_KEY_CLEAR : PINVIEW_KEY_MARK;
        const std::vector<std::uint32_t> before = pixels(prompt, kMarkArea);
        const double start = nowMs();
        if (api.OnKeyPressed(event, 0) != 0) {
            fail("OnKeyPressed refused");
            break;
        }
        bool shown = false;
        while (nowMs() - start < 1000) {
            if (pixels(prompt, kMarkArea) != before) {
                shown = true;
                break;
            }
            Sleep(0);
        }
        if (!shown) {
            fail("a key event did not show within a second");
            break;
        }
        keyShown.push_back(nowMs() - start);
        Sleep(20);
    }

    const double wall0 = nowMs(), thread0 = threadCpuMs(), process0 = processCpuMs();
    api.EndDlg(PINVIEW_END_PIN_OK);
    const double wall = nowMs() - wall0;
    endWall.push_back(wall);
    endThreadShare.push_back(100.0 * (threadCpuMs() - thread0) / wall);
    endProcessShare.push_back(100.0 * (processCpuMs() - process0) / wall);
    if (!run.Finished(5000)) fail("StartDlgEx did not return after EndDlg");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: PinviewBench <Pinview.dll> ROUNDS\n");
        return 2;
    }
    test_tools::startWatchdog(300000, "failed the bench did not finish within five minutes");
    api.Module = LoadLibraryA(windowsPath(argv[1]).c_str());
    if (!api.Module) {
        fail("Pinview.dll did not load");
        return 1;
    }
    api.StartDlgEx = entry<StartDlgExFunction>("StartDlgEx");
    api.EndDlg = entry<EndDlgFunction>("EndDlg");
    api.OnKeyPressed = entry<OnKeyPressedFunction>("OnKeyPressed");
    if (!api.StartDlgEx || !api.EndDlg || !api.OnKeyPressed) {
        fail("Pinview.dll lacks an export");
        return 1;
    }
    const int rounds = std::atoi(argv[2]);
    // One round of each first, not counted.
    for (int round = 0; round <= rounds && failures == 0; ++round) {
        const std::size_t promptsBefore = promptVisible.size(), baresBefore = bareVisible.size();
        const std::size_t keysBefore = keyShown.size(), endsBefore = endWall.size();
        promptRound(round == 0 ? 1 : 10);
        bareRound();
        if (round == 0) {
            promptVisible.resize(promptsBefore);
            bareVisible.resize(baresBefore);
            keyShown.resize(keysBefore);
            endWall.resize(endsBefore);
            endThreadShare.resize(endsBefore);
            endProcessShare.resize(endsBefore);
        }
    }
    bench::printResult("pinview-visible", promptVisible);
    bench::printResult("pinview-bare-visible", bareVisible);
    bench::printResult("pinview-key-shown", keyShown);
    bench::printResult("pinview-enddlg-wall", endWall);
    bench::printResult("pinview-enddlg-thread-cpu-percent", endThreadShare);
    bench::printResult("pinview-enddlg-process-cpu-percent", endProcessShare);
    return failures ? 1 : 0;
}
