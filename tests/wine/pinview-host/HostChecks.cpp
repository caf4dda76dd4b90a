/*
 * Holds the state and helpers that the host's checks share: a failure counter fed by check, the
 * library's exports in api, and two callback logs. It also finds, flushes and captures the prompt
 * window of this process. The callbacks write only atomics, so thread B can read a log while the
 * prompt runs on thread A. After changing a prompt, use settled to take the picture; keep saves
 * pictures only when a pictures folder was set.
 */
#include "HostChecks.h"

#include <cstdio>

#include "tests/tools/ProcessCounts.h"

namespace pinview_host {

namespace {
int failures = 0;
}  // namespace

void check(bool ok, const char* what) {
    std::printf("%s - %s\n", ok ? "ok  " : "FAIL", what);
    std::fflush(stdout);
    if (!ok) ++failures;
}

int failureCount() { return failures; }

std::string windowsPath(std::string path) {
    // A Unix path is reached through drive Z: with backslashes, so /tmp/pics becomes Z:\tmp\pics.
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

void makeFolders(const std::string& path) {
    // Each parent folder is created in turn, starting past the drive root. For Z:\a\b the search
    // from index 3 finds the backslash at 4 and creates Z:\a, then the full path. Folders that
    // already exist are left as they are.
    for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryA(path.c_str(), nullptr);
}

// Waits for a condition, looking every 10 ms; false when it did not come true in time.
bool waitFor(const std::function<bool()>& condition, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        // The unsigned subtraction keeps the elapsed time right even when the tick count wraps.
        if (GetTickCount() - start >= milliseconds) return false;
        Sleep(10);
    }
}

PinviewExports api;
CallbackLog logA;
CallbackLog logB;

void record(CallbackLog& log, int32_t reason) {
    log.Thread = GetCurrentThreadId();
    log.Desktop = GetThreadDesktop(GetCurrentThreadId());
    log.LastReason = reason;
    if (HWND button = log.Button) log.ButtonEnabledDuringCall = IsWindowEnabled(button) != FALSE;
    // exchange(0) takes the requested outcome only once, so a request ends the prompt at most
    // once. EndDlg is then called on the prompt's own thread, from inside the callback.
    if (const int outcome = log.EndInside.exchange(0)) {
        const DWORD start = GetTickCount();
        log.EndInsideResult = api.EndDlg(outcome);
        log.EndInsideTime = GetTickCount() - start;
    }
    // Calls goes up last, so a thread that sees the new count also sees the fields written above.
    ++log.Calls;
}

void PINVIEW_CALL callbackA(int32_t reason) { record(logA, reason); }
void PINVIEW_CALL callbackB(int32_t reason) { record(logB, reason); }

bool isPromptWindow(HWND window) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // #32770 is the dialog window class. Only windows of this process count.
    return process == GetCurrentProcessId() && std::string(name) == "#32770";
}

BOOL CALLBACK findVisiblePrompt(HWND window, LPARAM out) {
    if (!isPromptWindow(window) || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(out) = window;
    // Returning FALSE stops the enumeration at the first visible prompt.
    return FALSE;
}

BOOL CALLBACK countPrompt(HWND window, LPARAM out) {
    if (isPromptWindow(window)) ++*reinterpret_cast<int*>(out);
    return TRUE;
}

HWND promptOf(DWORD thread) {
    HWND found = nullptr;
    EnumThreadWindows(thread, &findVisiblePrompt, reinterpret_cast<LPARAM>(&found));
    return found;
}

int promptWindowCount() {
    int count = 0;
    // Hidden prompts count too, across all top-level windows.
    EnumWindows(&countPrompt, reinterpret_cast<LPARAM>(&count));
    return count;
}

HWND openPrompt(PromptRun& run, const char* what) {
    run.Start();
    HWND window = nullptr;
    waitFor([&] { return (window = promptOf(run.Thread)) != nullptr; }, 5000);
    check(window != nullptr, what);
    return window;
}


// Has the prompt's thread paint everything pending, so that a capture shows the latest state.
void flush(HWND prompt) { RedrawWindow(prompt, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

// What the prompt shows once its thread has painted and handed the pixels on: the platform may pass
// a window's pixels on a little after painting, so wait until three pictures in a row agree.
host::Image settled(HWND prompt) {
    flush(prompt);
    host::Image last = host::Capture(prompt);
    const RECT all = {0, 0, last.Width, last.Height};
    int same = 0;
    // Takes up to 40 more pictures, 25 ms apart. Two matches in a row, which means three agreeing
    // pictures, end the wait. If they never agree, the last picture is returned anyway.
    for (int i = 0; i < 40 && same < 2; ++i) {
        Sleep(25);
        host::Image next = host::Capture(prompt);
        same = next.Valid() && next.SameIn(last, all) ? same + 1 : 0;
        last = std::move(next);
    }
    return last;
}

RECT clientRectOf(HWND child, HWND parent) {
    RECT r{};
    GetWindowRect(child, &r);
    // Maps the two corners of the screen rectangle into the parent's client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string pictures;

void keep(const host::Image& image, const char* name) {
    if (pictures.empty()) return;
    const std::string path = pictures + "\\" + name;
    if (!image.Save(path)) std::printf("     could not save %s\n", path.c_str());
}

double threadCpuMilliseconds() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return -1;
    auto value = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // FILETIME counts 100 ns units, so dividing by 10,000 gives milliseconds. The result is -1
    // when the times cannot be read.
    return static_cast<double>(value(kernel) + value(user)) / 10000.0;
}

Counts counts() {
    return {process_counts::handlesOf(GetCurrentProcessId()), process_counts::gdiObjectsOf(GetCurrentProcess())};
}

void counterSeesALeak() {
    std::vector<HANDLE> events;
    std::vector<HBRUSH> brushes;
    const Counts before = counts();
    for (int i = 0; i < 20; ++i) {
        events.push_back(CreateEventA(nullptr, TRUE, FALSE, nullptr));
        brushes.push_back(CreateSolidBrush(RGB(i, 0, 0)));
    }
    // Measured while all 40 objects are still open; each count must then be exactly 20 higher.
    const Counts leaked = counts();
    for (HANDLE e : events) CloseHandle(e);
    for (HBRUSH b : brushes) DeleteObject(b);
    std::printf("     deliberate leak of 20 events and 20 brushes: %+ld handles, %+ld GDI objects\n",
                leaked.Handles - before.Handles, leaked.Gdi - before.Gdi);
    check(before.Handles >= 0 && leaked.Handles - before.Handles == 20, "the handle count sees a deliberate leak");
    check(before.Gdi >= 0 && leaked.Gdi - before.Gdi == 20, "the GDI count sees a deliberate leak");
}
}  // namespace pinview_host
