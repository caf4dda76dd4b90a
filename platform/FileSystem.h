#pragma once
// Files and folders: current directory, existence probe, folder creation, file search,
// text files, fixed file version information.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

constexpr unsigned long kErrorPathNotFound = 3;
// OpenFile's OFSTRUCT holds a path of fewer characters than this; for a longer path the probe
// reports an error, which reads as "not found" whether or not the file is there.
constexpr std::size_t kExistenceProbePathLimit = 128;

// An open text file. Text mode: every "\n" written is stored as "\r\n".
class TextFile {
public:
    virtual ~TextFile() = default;
    // False when the bytes could not all be written (disk full, device error).
    virtual bool write(const std::string& text) = 0;
    // True when the open found the file already there; false when the open created it. This is the
    // answer of the open itself, so no other writer can change it between answer and open.
    virtual bool existedBefore() const = 0;
};

enum class TextFileMode {
    CreateOrAppend,  // created when missing, kept when present; writing starts at its end
    ReadWriteAtEnd,  // must exist; opened for reading and writing, positioned at its end
};

struct FixedFileVersion {
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // GetCurrentDirectoryA into a buffer of bufferSize characters; empty when it does not fit.
    virtual std::string currentDirectory(std::uint32_t bufferSize) = 0;
    virtual bool setCurrentDirectory(const std::string& path) = 0;
    // CreateDirectoryA; on failure lastError() tells why.
    virtual bool createDirectory(const std::string& path) = 0;
    virtual unsigned long lastError() = 0;
    // OpenFile with OF_EXIST: true when the file can be found and opened. False also for every path of
    // kExistenceProbePathLimit characters or more, whether or not the file is there: only the open
    // (TextFile::existedBefore) tells for every path.
    virtual bool fileExists(const std::string& path) = 0;
    // Opened exclusively (not shared with other processes while open); null when it cannot be opened
    // (lastError() tells why). Never truncates.
    virtual std::unique_ptr<TextFile> openText(const std::string& path, TextFileMode mode) = 0;
    // FindFirstFileA/FindNextFileA: names (without folder) of the files matching a wildcard pattern,
    // in the order the platform returns them.
    virtual std::vector<std::string> findFiles(const std::string& pattern) = 0;
    // The root block of the file's version resource; nullopt when it has none or the file is missing.
    virtual std::optional<FixedFileVersion> fixedFileVersion(const std::string& path) = 0;
};

// "\n" -> "\r\n", as a text-mode stream stores it.
std::string toTextMode(const std::string& text);

}  // namespace platform
