// PinviewDemoHost.exe <Pinview.dll> [pause in ms]: the host component as the reader software is one,
// reduced to one PIN entry paced for a person watching it (scripts/demo, tests/e2e/pinview.sh): the
// default prompt (mode 1) on a thread of its own, four key events 1, then EndDlg(3). Each step is
// printed with the labels as a screen reader reads them (the prompt window's accessible object); it
// pauses once the prompt shows and once the four marks show (1500 ms unless given); the outcome shows
// for EndDlg's two seconds. Exit code 0 when every call gave what a host expects, 1 when not, 2 for a
// wrong command line.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "PinviewExports.h"

namespace {
using AccessibleObjectFromWindowFunction = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
using CoInitializeExFunction = HRESULT(WINAPI*)(LPVOID, DWORD);
using SysFreeStringFunction = void(WINAPI*)(BSTR);

// The labels' names as a screen reader asks for them; the system libraries are loaded only here,
// so that the host's other runs keep their imports and handles as they are.
class LabelReader {
public:
    LabelReader() {
        using platform::win32::entryOf;
        const DWORD system = LOAD_LIBRARY_SEARCH_SYSTEM32;
        const auto initialise =
            entryOf<CoInitializeExFunction>(LoadLibraryExA("ole32.dll", nullptr, system), "CoInitializeEx");
        fromWindow_ = entryOf<AccessibleObjectFromWindowFunction>(LoadLibraryExA("oleacc.dll", nullptr, system),
                                                                  "AccessibleObjectFromWindow");
        free_ = entryOf<SysFreeStringFunction>(LoadLibraryExA("oleaut32.dll", nullptr, system), "SysFreeString");
        // The prompt's object lives in the window's apartment; this thread only calls in.
        if (initialise) initialise(nullptr, COINIT_MULTITHREADED);
    }

    // Child 1 is the prompt label, 2 the mark label, 3 the status label; "?" when it cannot be read.
    std::string Name(HWND window, long child) const {
        IAccessible* object = nullptr;
        if (!fromWindow_ || !free_ ||
            FAILED(fromWindow_(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                               reinterpret_cast<void**>(&object))) ||
            !object)
            return "?";
        VARIANT id{};
        id.vt = VT_I4;
        id.lVal = child;
        BSTR name = nullptr;
        std::string text = "?";
        if (SUCCEEDED(object->get_accName(id, &name))) {
            text.clear();
            if (name) {
                const int size = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
                if (size > 1) {
                    text.resize(static_cast<std::size_t>(size));
                    WideCharToMultiByte(CP_ACP, 0, name, -1, &text[0], size, nullptr, nullptr);
                    text.resize(static_cast<std::size_t>(size - 1));
                }
            }
        }
        free_(name);
        object->Release();
        return text;
    }

    // Waits up to `milliseconds` for the label to read `expected` (null: any text); its name at the end.
    std::string Await(HWND window, long child, const char* expected, DWORD milliseconds) const {
        const DWORD start = GetTickCount();
        for (;;) {
            const std::string name = Name(window, child);
            const bool there = expected ? name == expected : name != "?" && !name.empty();
            if (there || GetTickCount() - start >= milliseconds) return name;
            Sleep(20);
        }
    }

private:
    AccessibleObjectFromWindowFunction fromWindow_ = nullptr;
    SysFreeStringFunction free_ = nullptr;
};

struct Call {
    PinviewExports* Api = nullptr;
    int32_t Argument = 0;
    int32_t Result = -1;
};

DWORD WINAPI startPrompt(LPVOID call) {
    auto* c = static_cast<Call*>(call);
    c->Result = c->Api->StartDlg(c->Argument, 0, nullptr);
    return 0;
}

DWORD WINAPI endPrompt(LPVOID call) {
    auto* c = static_cast<Call*>(call);
    c->Result = c->Api->EndDlg(c->Argument);
    return 0;
}

BOOL CALLBACK firstVisible(HWND window, LPARAM found) {
    if (!IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

HWND promptWindowOf(DWORD thread, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    HWND found = nullptr;
    while (!found && GetTickCount() - start < milliseconds) {
        EnumThreadWindows(thread, &firstVisible, reinterpret_cast<LPARAM>(&found));
        if (!found) Sleep(20);
    }
    return found;
}

void say(const char* format, const std::string& text) {
    std::printf(format, text.c_str());
    std::fflush(stdout);
}

int runPinEntry(PinviewExports& api, DWORD pause) {
    const LabelReader reader;
    Call start{&api, 1};
    DWORD thread = 0;
    const HANDLE prompt = CreateThread(nullptr, 0, &startPrompt, &start, 0, &thread);
    const HWND window = prompt ? promptWindowOf(thread, 10000) : nullptr;
    if (!window) {
        std::printf("the prompt did not appear\n");
        return 1;
    }
    bool ok = true;
    const std::string asked = reader.Await(window, 1, nullptr, 3000);
    say("prompt: %s\n", asked);
    ok = ok && asked != "?" && !asked.empty();
    Sleep(pause);

    for (int i = 0; i < 4; ++i) {
        ok = api.OnKeyPressed(1, 0) == 0 && ok;
        Sleep(150);
    }
    const std::string marks = reader.Await(window, 2, "....", 2000);
    say("after four key events: %s\n", marks);
    ok = ok && marks == "....";
    Sleep(pause);

    Call end{&api, 3};
    const HANDLE ending = CreateThread(nullptr, 0, &endPrompt, &end, 0, nullptr);
    const std::string outcome = reader.Await(window, 3, "PIN ok.", 1500);
    say("outcome: %s\n", outcome);
    ok = ok && outcome == "PIN ok.";
    const bool ended = ending && WaitForSingleObject(ending, 10000) == WAIT_OBJECT_0 &&
                       WaitForSingleObject(prompt, 10000) == WAIT_OBJECT_0;
    std::printf("EndDlg(3) returned %d, StartDlg(1) returned %d\n", static_cast<int>(end.Result),
                static_cast<int>(start.Result));
    std::fflush(stdout);
    ok = ok && ended && end.Result == 0 && start.Result == 0;
    if (ending) CloseHandle(ending);
    CloseHandle(prompt);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: PinviewDemoHost <Pinview.dll> [pause in ms, 1500 unless given]\n");
        return 2;
    }
    std::string path = argv[1];
    if (!path.empty() && path[0] == '/') path = "Z:" + path;  // a Unix path, as Wine's drive Z: sees it
    for (char& c : path)
        if (c == '/') c = '\\';
    PinviewExports api;
    if (!api.Take(LoadLibraryA(path.c_str()))) {
        std::printf("%s does not load or lacks an export\n", path.c_str());
        return 1;
    }
    return runPinEntry(api, static_cast<DWORD>(argc > 2 ? std::atoi(argv[2]) : 1500));
}
