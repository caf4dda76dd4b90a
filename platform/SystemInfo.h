#pragma once
// Facts about the running system and program: GetVersionExA, GetModuleFileNameA,
// GetWindowsDirectoryA, GetSystemDirectoryA, GetEnvironmentVariableA, GetUserDefaultLangID, and the
// WOW64 file-system redirection of a 32-bit program on 64-bit Windows.
#include <cstdint>
#include <string>

namespace platform {

// The platform ids of GetVersionExA (dwPlatformId).
inline constexpr std::uint32_t kPlatformWin32s = 0;   // VER_PLATFORM_WIN32s
inline constexpr std::uint32_t kPlatformWindows = 1;  // VER_PLATFORM_WIN32_WINDOWS: Windows 95, 98, ME
inline constexpr std::uint32_t kPlatformNt = 2;       // VER_PLATFORM_WIN32_NT

struct OsVersion {
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    std::uint32_t platformId = kPlatformWin32s;
    std::string csdVersion;
};

// The OS family both programs derive from the platform version (the system's osFamily). Its values
// are those a description's reader records keep in ReaderOsFamily, where they index the driver files.
enum class OsFamily : std::int32_t {
    Windows9x = 0,   // Windows 95, 98 or ME
    NtUpTo4 = 1,     // Windows NT 4.0 or older
    Nt5OrLater = 2,  // Windows 2000 or later
};

// Windows9x for platform id 1; any other id by the major version: 4 or lower NtUpTo4, else Nt5OrLater.
inline OsFamily osFamilyOf(const OsVersion& version) {
    if (version.platformId == kPlatformWindows) return OsFamily::Windows9x;
    return version.majorVersion <= 4 ? OsFamily::NtUpTo4 : OsFamily::Nt5OrLater;
}

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // False when the platform refuses the query; `out` is then untouched.
    virtual bool getVersion(OsVersion& out) = 0;
    // Full path of the running program file, cut to bufferSize - 1 characters as the platform does.
    virtual std::string moduleFileName(std::uint32_t bufferSize) = 0;
    // Empty when the text does not fit into bufferSize characters.
    virtual std::string windowsDirectory(std::uint32_t bufferSize) = 0;
    virtual std::string systemDirectory(std::uint32_t bufferSize) = 0;
    // False when the variable is not set or does not fit into bufferSize characters.
    virtual bool environmentVariable(const std::string& name, std::uint32_t bufferSize, std::string& out) = 0;
    virtual std::uint16_t userDefaultLangId() = 0;
    // IsWow64Process for the running process, looked up at run time; false where the platform lacks it.
    virtual bool isWow64Process() = 0;
    // Wow64EnableWow64FsRedirection, looked up at run time; its result is not reported, and nothing
    // happens where the platform lacks it.
    virtual void enableWow64FsRedirection(bool enable) = 0;
};

}  // namespace platform
