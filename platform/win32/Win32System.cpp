/*
 * Answers questions about the system and the running program from Win32 calls. The directory and
 * environment reads give an empty string or false, not a cut value, when the buffer is too small.
 * The WOW64 calls look up their functions at run time, and answer false or do nothing where the
 * system lacks them.
 */
#include "Win32System.h"

#include <windows.h>

#include <vector>

#include "Scoped.h"
#include "SystemEntry.h"

namespace platform::win32 {

bool Win32System::getVersion(OsVersion& out) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;  // 148 bytes
    if (!GetVersionExA(&info)) return false;
    out.majorVersion = info.dwMajorVersion;
    out.minorVersion = info.dwMinorVersion;
    out.buildNumber = info.dwBuildNumber;
    out.platformId = info.dwPlatformId;
    out.csdVersion = info.szCSDVersion;
    return true;
}

std::string Win32System::moduleFileName(std::uint32_t bufferSize) {
    std::vector<char> buffer(bufferSize + 1, '\0');
    const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), bufferSize);
    // A filled buffer returns bufferSize, so the path is cut to bufferSize - 1 characters. With 8,
    // seven are kept; with 0, none.
    return std::string(buffer.data(), n < bufferSize ? n : (bufferSize ? bufferSize - 1 : 0));
}

std::string Win32System::windowsDirectory(std::uint32_t bufferSize) {
    std::vector<char> buffer(bufferSize + 1, '\0');
    const UINT n = GetWindowsDirectoryA(buffer.data(), bufferSize);
    // On success n excludes the terminator, while a larger need is answered including it. So n >=
    // bufferSize means the path did not fit.
    return (n == 0 || n >= bufferSize) ? std::string() : std::string(buffer.data(), n);
}

std::string Win32System::systemDirectory(std::uint32_t bufferSize) {
    std::vector<char> buffer(bufferSize + 1, '\0');
    const UINT n = GetSystemDirectoryA(buffer.data(), bufferSize);
    return (n == 0 || n >= bufferSize) ? std::string() : std::string(buffer.data(), n);
}

bool Win32System::environmentVariable(const std::string& name, std::uint32_t bufferSize, std::string& out) {
    std::vector<char> buffer(bufferSize + 1, '\0');
    const DWORD n = GetEnvironmentVariableA(name.c_str(), buffer.data(), bufferSize);
    // A missing variable, one set to an empty value and one too long for the buffer all answer
    // false, and out is then left unchanged.
    if (n == 0 || n >= bufferSize) return false;
    out.assign(buffer.data(), n);
    return true;
}

std::uint16_t Win32System::userDefaultLangId() { return GetUserDefaultLangID(); }

// Both functions exist only on systems that know WOW64, so they are looked up at run time.
bool Win32System::isWow64Process() {
    const auto isWow64 = kernelEntry<IsWow64ProcessFunction>("IsWow64Process");
    BOOL wow64 = FALSE;
    // Also false when the system lacks IsWow64Process or the call fails.
    return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
}

void Win32System::enableWow64FsRedirection(bool enable) {
    // LoadLibraryA adds a reference, which the owner gives back when the call ends, so kernel32
    // stays loaded as before.
    const ScopedLibrary kernel(LoadLibraryA("Kernel32.DLL"));
    const auto redirect = entryOf<Wow64EnableFsRedirectionFunction>(kernel.get(), "Wow64EnableWow64FsRedirection");
    // Does nothing where the function is missing, and its result is not checked.
    if (redirect) redirect(enable ? TRUE : FALSE);
}

}  // namespace platform::win32
