// Drives the windows of a program under test from the outside, as a user would:
//   wintool wait-window TITLE [MS]    wait until a visible top-level window with that title exists
//   wintool wait-gone TITLE [MS]      wait until no such window exists
//   wintool text TITLE [ID]           print the window's (or control's) text
//   wintool lines TITLE ID            print every line of list box ID, one per line
//   wintool click TITLE ID            post a click of button ID (also answers message boxes: 6 Yes, 7 No, 1 OK)
//   wintool close TITLE               post WM_CLOSE
//   wintool syscommand TITLE CMD      post WM_SYSCOMMAND with CMD (decimal or 0x..)
//   wintool windows                   print the titles of all visible top-level windows
//   wintool hold-file PATH [MS]       open the existing file PATH without sharing, print "held" and keep
//                                     it open until PATH.release exists or MS (60000) pass
// TITLE is Windows-1252 text in which \xHH stands for the byte HH (tests/e2e/lib.sh writes every byte
// above 0x7F and the backslash that way), so that a title reaches us whatever the locale Wine runs in.
// Texts are printed as Windows-1252 bytes. Window texts are read in UTF-16 and converted here: across
// processes Wine hands an ANSI caller's LB_GETTEXT buffer back in UTF-16, twice the size it announced.
// Exit code 0 on success, 1 when the window or control was not found in time, 2 on bad usage.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

namespace {

constexpr UINT kTextCodePage = 1252;

// The bytes of an argument with every \xHH turned into the byte HH.
std::string unescaped(const char* argument) {
    std::string bytes;
    for (const char* p = argument; *p; ++p) {
        if (p[0] == '\\' && p[1] == 'x' && std::isxdigit(static_cast<unsigned char>(p[2])) &&
            std::isxdigit(static_cast<unsigned char>(p[3]))) {
            const char hex[3] = {p[2], p[3], '\0'};
            bytes += static_cast<char>(std::strtoul(hex, nullptr, 16));
            p += 3;
        } else {
            bytes += *p;
        }
    }
    return bytes;
}

std::wstring wide(const std::string& text) {
    std::wstring result(text.size(), L'\0');
    const int n = MultiByteToWideChar(kTextCodePage, 0, text.data(), static_cast<int>(text.size()), result.data(),
                                      static_cast<int>(result.size()));
    result.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return result;
}

std::string narrow(const std::wstring& text) {
    if (text.empty()) return {};
    std::string result(text.size() * 2, '\0');
    const int n = WideCharToMultiByte(kTextCodePage, 0, text.data(), static_cast<int>(text.size()), result.data(),
                                      static_cast<int>(result.size()), nullptr, nullptr);
    result.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return result;
}

std::wstring windowText(HWND hwnd) {
    const LRESULT length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
    SendMessageW(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
}

struct Search {
    std::wstring title;
    HWND found;
};

BOOL CALLBACK matchTitle(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (!IsWindowVisible(hwnd)) return TRUE;
    if (windowText(hwnd) == search->title) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND findWindow(const std::wstring& title) {
    Search search{title, nullptr};
    EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND waitWindow(const std::wstring& title, DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND hwnd = findWindow(title)) return hwnd;
        if (GetTickCount() - start >= ms) return nullptr;
        Sleep(50);
    }
}

BOOL CALLBACK printTitle(HWND hwnd, LPARAM) {
    if (!IsWindowVisible(hwnd)) return TRUE;
    const std::string text = narrow(windowText(hwnd));
    if (!text.empty()) std::printf("%s\n", text.c_str());
    return TRUE;
}

int usage() {
    std::fprintf(stderr, "usage: wintool wait-window|wait-gone|text|lines|click|close|syscommand|windows ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "windows") {
        EnumWindows(printTitle, 0);
        return 0;
    }
    if (argc < 3) return usage();
    const std::string titleBytes = unescaped(argv[2]);
    const std::wstring title = wide(titleBytes);
    const DWORD timeout = 20000;
    if (command == "hold-file") {
        const HANDLE file = CreateFileA(titleBytes.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "wintool: cannot open \"%s\" (error %lu)\n", titleBytes.c_str(), GetLastError());
            return 1;
        }
        std::printf("held\n");
        std::fflush(stdout);
        const DWORD limit = argc > 3 ? std::strtoul(argv[3], nullptr, 0) : 60000;
        const std::string release = titleBytes + ".release";
        for (const DWORD start = GetTickCount(); GetTickCount() - start < limit; Sleep(50))
            if (GetFileAttributesA(release.c_str()) != INVALID_FILE_ATTRIBUTES) break;
        CloseHandle(file);
        return 0;
    }
    if (command == "wait-window") {
        return waitWindow(title, argc > 3 ? std::strtoul(argv[3], nullptr, 0) : timeout) ? 0 : 1;
    }
    if (command == "wait-gone") {
        const DWORD limit = argc > 3 ? std::strtoul(argv[3], nullptr, 0) : timeout;
        const DWORD start = GetTickCount();
        while (findWindow(title)) {
            if (GetTickCount() - start >= limit) return 1;
            Sleep(50);
        }
        return 0;
    }
    HWND window = waitWindow(title, timeout);
    if (!window) {
        std::fprintf(stderr, "wintool: no window \"%s\"\n", titleBytes.c_str());
        return 1;
    }
    const int id = argc > 3 ? static_cast<int>(std::strtol(argv[3], nullptr, 0)) : 0;
    HWND control = id ? GetDlgItem(window, id) : window;
    if (!control) {
        std::fprintf(stderr, "wintool: no control %d in \"%s\"\n", id, titleBytes.c_str());
        return 1;
    }
    if (command == "text") {
        std::printf("%s\n", narrow(windowText(control)).c_str());
    } else if (command == "lines") {
        const LRESULT count = SendMessageW(control, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            const LRESULT length = SendMessageW(control, LB_GETTEXTLEN, i, 0);
            std::vector<wchar_t> line(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
            SendMessageW(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
            std::printf("%s\n", narrow(line.data()).c_str());
        }
    } else if (command == "click") {
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    } else if (command == "close") {
        PostMessageA(window, WM_CLOSE, 0, 0);
    } else if (command == "syscommand") {
        PostMessageA(window, WM_SYSCOMMAND, static_cast<WPARAM>(id), 0);
    } else {
        return usage();
    }
    return 0;
}
