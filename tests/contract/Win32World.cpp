#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <vector>

#include "ContractWorld.h"
#include "platform/win32/Win32Platform.h"

namespace contract {
namespace {

// The folder a Unix path in the environment variable names, taken through Wine's drive Z:; empty when unset.
std::string folderFromEnvironment(const char* variable) {
    char folder[MAX_PATH] = {};
    // The call returns the size needed, NUL included, when the buffer is too small, so n >=
    // MAX_PATH means the value did not fit; 0 means unset or empty. For example "/opt/x" becomes
    // "Z:\opt\x".
    const DWORD n = GetEnvironmentVariableA(variable, folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    std::string path = folder;
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Drops a trailing CR so that CRLF logs compare like LF ones; a last line without a newline still
// counts, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Removes a folder with everything in it; false when something stayed.
bool removeTree(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // The nested result is not checked: the final RemoveDirectoryA fails if anything
                // inside stayed, and that failure is what gets reported.
                removeTree(path);
            } else {
                // Clears read-only and similar attributes, which would otherwise make DeleteFileA
                // fail.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    return RemoveDirectoryA(folder.c_str()) != 0;
}

// Numbers the scratch folders of every world in this process, so that no two tests share one.
std::atomic<int> foldersMade{0};

class Win32World : public ContractWorld {
public:
    // Remembers the starting directory so the destructor can return to it; a path of MAX_PATH or
    // more leaves it empty, and then no return happens.
    Win32World() {
        char folder[MAX_PATH] = {};
        const DWORD n = GetCurrentDirectoryA(MAX_PATH, folder);
        if (n > 0 && n < MAX_PATH) startFolder_ = folder;
    }
    ~Win32World() override {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kRegistryBase.c_str());
        // A test may have moved into one of its folders, which could then not be removed.
        if (!startFolder_.empty()) SetCurrentDirectoryA(startFolder_.c_str());
        for (const std::string& folder : folders_) {
            // A program the test started may still be ending and hold its file for a moment.
            bool removed = removeTree(folder);
            // Up to 40 further tries 50 ms apart, about two seconds after the first.
            for (int tries = 0; !removed && tries < 40; ++tries) {
                Sleep(50);
                removed = removeTree(folder);
            }
            if (!removed) ADD_FAILURE() << "scratch folder " << folder << " could not be removed";
        }
    }

    platform::Platform platform() override { return adapters_.platform(); }
    std::string scratchFolder() override {
        char temp[MAX_PATH];
        // The temp path ends in a backslash, so none is added; the process id and counter give
        // names such as tk560-contract-1234-3, distinct across parallel test processes.
        GetTempPathA(MAX_PATH, temp);
        std::string folder = std::string(temp) + "tk560-contract-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++foldersMade);
        // A folder that is already there would hand this test another test's files.
        if (!CreateDirectoryA(folder.c_str(), nullptr)) {
            ADD_FAILURE() << "scratch folder " << folder << " could not be made new (error " << GetLastError() << ")";
        } else {
            // Only folders this world made itself are removed by the destructor.
            folders_.push_back(folder);
        }
        return folder;
    }
    void writeFile(const std::string& path, const std::string& bytes) override {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string readFile(const std::string& path) override {
        // A file that cannot be opened reads as an empty string, which programStarts relies on
        // before the log exists.
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    void setRegistryValue(const std::string& subPath, const std::string& name, std::uint32_t type,
                          const std::string& bytes) override {
        HKEY key;
        // A key that cannot be made is left alone and the value is simply not set.
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, (kRegistryBase + "\\" + subPath).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
    }
    void addRegistryKey(const std::string& subPath) override {
        HKEY key;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, (kRegistryBase + "\\" + subPath).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr) == ERROR_SUCCESS)
            RegCloseKey(key);
    }
    void setEnvironment(const std::string& name, const std::string& value) override {
        SetEnvironmentVariableA(name.c_str(), value.c_str());
    }
    // The built stand-ins: vA-B-C-D.dll and no-version.dll in the folder named by TK_VERSIONED_FILES
    // (a Unix path is taken through Wine's drive Z:).
    bool placeVersionedFile(const std::string& path, const std::string& version) override {
        std::string source = folderFromEnvironment("TK_VERSIONED_FILES");
        if (source.empty()) return false;
        std::string name = version.empty() ? "no-version" : "v" + version;
        for (char& c : name)
            if (c == '.') c = '-';
        source += "\\" + name + ".dll";
        return CopyFileA(source.c_str(), path.c_str(), FALSE) != 0;
    }
    // The stand-ins built into the folder named by TK_STANDINS, each told its script through its
    // environment variable; the scripts and the logs live in a folder of this world.
    void placeCtApiLibrary(const std::string& path, const std::string& script, Convention convention,
                           bool withVersionString) override {
        // Without a version string the noversion build is used whatever the convention.
        const char* variant = !withVersionString                 ? "noversion\\ctk560.dll"
                              : convention == Convention::Cdecl ? "cdecl\\ctk560.dll"
                                                                : "ctk560.dll";
        CopyFileA((folderFromEnvironment("TK_STANDINS") + "\\" + variant).c_str(), path.c_str(), FALSE);
        useScript("TK_CTAPI_SCRIPT", "ctapi.script", script + "\nlog " + stateFile("calls.log") + "\n");
    }
    void placeZkaLibrary(const std::string& path, const std::string& script, Convention convention) override {
        const char* variant = convention == Convention::Cdecl ? "cdecl\\ZkaSigApi.dll" : "ZkaSigApi.dll";
        CopyFileA((folderFromEnvironment("TK_STANDINS") + "\\" + variant).c_str(), path.c_str(), FALSE);
        useScript("TK_ZKA_SCRIPT", "zka.script", script + "\nlog " + stateFile("calls.log") + "\n");
    }
    std::vector<std::string> libraryCalls() override { return linesOf(readFile(stateFile("calls.log"))); }
    void placeProgram(const std::string& path, std::uint32_t exitCode) override {
        CopyFileA((folderFromEnvironment("TK_STANDINS") + "\\Romloader.exe").c_str(), path.c_str(), FALSE);
        // The script keeps one exit line for every program placed so far, and each placement
        // rewrites it whole.
        programScript_ += "exit " + std::to_string(exitCode) + " " + path + "\n";
        useScript("TK_ROMLOADER_SCRIPT", "romloader.script", programScript_ + "log " + stateFile("starts.log") + "\n");
    }
    std::vector<std::string> programStarts(std::size_t count) override {
        std::vector<std::string> starts;
        // Polls every 50 ms for about ten seconds until count lines are logged, then returns
        // whatever is there, so callers must check the size.
        for (int waited = 0; waited <= 10000; waited += 50) {
            starts = linesOf(readFile(stateFile("starts.log")));
            if (starts.size() >= count) break;
            Sleep(50);
        }
        // Strips a leading "start " prefix; rfind at position 0 is a prefix test.
        for (std::string& start : starts) start.erase(0, start.rfind("start ", 0) == 0 ? 6 : 0);
        return starts;
    }
    bool isReal() const override { return true; }

private:
    std::string stateFile(const std::string& name) {
        // Made on first use as a scratch folder, so the destructor removes it with the others.
        if (stateFolder_.empty()) stateFolder_ = scratchFolder();
        return stateFolder_ + "\\" + name;
    }
    void useScript(const char* variable, const std::string& name, const std::string& text) {
        writeFile(stateFile(name), text);
        SetEnvironmentVariableA(variable, stateFile(name).c_str());
    }

    std::string stateFolder_;
    // Accumulated exit lines for placed programs.
    std::string programScript_;
    // The real platform adapters that platform() hands out.
    platform::win32::Win32Platform adapters_;
    // Scratch folders to remove on destruction.
    std::vector<std::string> folders_;
    std::string startFolder_;
};

}  // namespace

// Each call gives a new world with its own scratch folders.
std::unique_ptr<ContractWorld> makeContractWorld() { return std::make_unique<Win32World>(); }

}  // namespace contract
