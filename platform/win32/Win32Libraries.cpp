/*
 * Loads the card-terminal and ZKA signature libraries and wraps them in objects the rest of the
 * program calls. A bare name is first turned into a full path by a search that leaves out the
 * current directory, then loaded with loadAtFullPath. Each entry table resolves its exports
 * against the loaded module and is copied into the wrapper, which keeps the module loaded for its
 * own lifetime. A library that is not found, or that lacks a required export, gives null, and its
 * module is freed again on the way out.
 */
#include "Win32Libraries.h"

#include <windows.h>

#include <vector>

#include "LibraryLoad.h"
#include "OutsideEntry.h"
#include "Scoped.h"
#include "platform/SlackLibraries.h"


namespace platform::win32 {
namespace {

// The card-terminal library's entry points.
struct CtApiEntries {
    OutsideEntry<std::int8_t(std::uint16_t ctn, std::uint16_t pn)> init{"CT_init"};
    OutsideEntry<std::int8_t(std::uint16_t ctn, std::uint8_t* dad, std::uint8_t* sad, std::uint16_t lenc,
                             const std::uint8_t* command, std::uint16_t* lenr, std::uint8_t* response)>
        data{"CT_data"};
    OutsideEntry<std::int8_t(std::uint16_t ctn)> close{"CT_close"};
    OutsideEntry<void(char* text, std::uint32_t number)> versionString{"Get_VersionString"};  // optional

    // The version entry is optional: its result is dropped, and hasVersionString reports it later.
    bool resolve(const ScopedLibrary& library) {
        versionString.resolve(library);
        // The array makes every resolve run, where && would stop at the first missing export and
        // leave the rest unresolved.
        const bool required[] = {init.resolve(library), data.resolve(library), close.resolve(library)};
        return required[0] && required[1] && required[2];
    }
};

// The ZKA signature library's entry points.
struct ZkaEntries {
    OutsideEntry<std::int32_t(std::uint32_t* handle, char* readerName, char* versionText, char* reserved1,
                              char* reserved2, std::uint32_t* errorLength, std::uint8_t* errorBytes)>
        open{"zka_sig_open"};
    OutsideEntry<std::int32_t(std::uint32_t handle, std::uint32_t* errorLength, std::uint8_t* errorBytes)>
        cardAvailable{"zka_sig_card_available"};
    OutsideEntry<std::int32_t(std::uint32_t handle, std::uint32_t* errorLength, std::uint8_t* errorBytes)>
        close{"zka_sig_close"};

    bool resolve(const ScopedLibrary& library) {
        // All three are required, and every resolve runs before the results are combined.
        const bool all[] = {open.resolve(library), cardAvailable.resolve(library), close.resolve(library)};
        return all[0] && all[1] && all[2];
    }
};

// The library stays loaded as long as its object: its entry points are called through slack copies.
class Win32CtApiLibrary : public SlackCtApiLibrary<CtApiEntries> {
public:
    // Members are destroyed before the base, so module_ is freed before the base part goes. The
    // base therefore must make no call into the library on its way out.
    Win32CtApiLibrary(ScopedLibrary module, const CtApiEntries& entries)
        : SlackCtApiLibrary(entries), module_(std::move(module)) {}
    // Reports whether the optional Get_VersionString export was found.
    bool hasVersionString() const override { return calls_.versionString.present(); }

private:
    ScopedLibrary module_;
};

class Win32ZkaLibrary : public SlackZkaLibrary<ZkaEntries> {
public:
    Win32ZkaLibrary(ScopedLibrary module, const ZkaEntries& entries)
        : SlackZkaLibrary(entries), module_(std::move(module)) {}

private:
    ScopedLibrary module_;
};

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('\\');
    // Only backslashes count. C:\\app\\probe.exe gives C:\\app; a name without a backslash gives
    // an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A bare name along the program's folder, the system folder, the Windows folder and PATH: the search
// path of LoadLibraryA without the current directory. Empty when it is nowhere there.
std::string fullPathOf(const std::string& name) {
    // Any slash or backslash makes the name a path, relative or full, and it is used as given
    // without a search.
    if (name.find_first_of("\\/") != std::string::npos) return name;
    char buffer[MAX_PATH] = {};
    const DWORD module = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // Folders are joined with ; as SearchPathA expects. A folder that cannot be read adds no name.
    std::string folders = module > 0 && module < MAX_PATH ? folderOf(buffer) : std::string();
    UINT n = GetSystemDirectoryA(buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH) folders += std::string(";") + buffer;
    n = GetWindowsDirectoryA(buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH) folders += std::string(";") + buffer;
    // Asked with no buffer, the call answers the size PATH needs, including its terminator.
    const DWORD pathLength = GetEnvironmentVariableA("PATH", nullptr, 0);
    if (pathLength > 0) {
        std::vector<char> path(pathLength + 1, '\0');
        GetEnvironmentVariableA("PATH", path.data(), pathLength);
        folders += std::string(";") + path.data();
    }
    char found[MAX_PATH] = {};
    char* filePart = nullptr;
    // The .dll extension is added only to a name that has none, so ctapi is looked up as
    // ctapi.dll.
    const DWORD length = SearchPathA(folders.c_str(), name.c_str(), ".dll", MAX_PATH, found, &filePart);
    return length == 0 || length >= MAX_PATH ? std::string() : std::string(found, length);
}

ScopedLibrary loadOutsideLibrary(const std::string& nameOrPath) {
    const std::string path = fullPathOf(nameOrPath);
    // OurProgram lets loadAtFullPath change the process's DLL directory while the library loads.
    return ScopedLibrary(path.empty() ? nullptr : loadAtFullPath(path, LoadingFor::OurProgram));
}

}  // namespace

std::unique_ptr<CtApiLibrary> Win32Libraries::loadCtApi(const std::string& name) {
    ScopedLibrary module = loadOutsideLibrary(name);
    CtApiEntries entries;
    // A failed resolve returns before the move, so module's destructor frees the library again.
    if (!module.valid() || !entries.resolve(module)) return nullptr;
    return std::make_unique<Win32CtApiLibrary>(std::move(module), entries);
}

std::unique_ptr<ZkaLibrary> Win32Libraries::loadZka(const std::string& path) {
    ScopedLibrary module = loadOutsideLibrary(path);
    ZkaEntries entries;
    if (!module.valid() || !entries.resolve(module)) return nullptr;
    // Works like loadCtApi, except that every ZKA entry point is required.
    return std::make_unique<Win32ZkaLibrary>(std::move(module), entries);
}

}  // namespace platform::win32
