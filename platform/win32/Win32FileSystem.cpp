/*
 * Wraps the Win32 file calls behind the FileSystem interface. setCurrentDirectory, createDirectory
 * and openText store the system error in lastError_ when they fail, and the two directory calls
 * set it to 0 when they succeed. openText returns a Win32TextFile that owns the open handle and
 * closes it when destroyed. currentDirectory gives an empty string, not a cut path, when the
 * buffer is too small.
 */
#include "Win32FileSystem.h"

#include <windows.h>

#include <vector>

#include "Scoped.h"

namespace platform::win32 {
namespace {

class Win32TextFile : public TextFile {
public:
    Win32TextFile(ScopedHandle file, bool existedBefore) : file_(std::move(file)), existedBefore_(existedBefore) {}

    // Succeeds only when every byte of the converted text was written; a short write counts as
    // failure.
    bool write(const std::string& text) override {
        const std::string stored = toTextMode(text);
        DWORD written = 0;
        return WriteFile(file_.get(), stored.data(), static_cast<DWORD>(stored.size()), &written, nullptr) &&
               written == stored.size();
    }
    bool existedBefore() const override { return existedBefore_; }

private:
    ScopedHandle file_;
    bool existedBefore_;
};

}  // namespace

std::string Win32FileSystem::currentDirectory(std::uint32_t bufferSize) {
    std::vector<char> buffer(bufferSize + 1, '\0');
    const DWORD n = GetCurrentDirectoryA(bufferSize, buffer.data());
    // When the buffer is too small, the call answers the size it needs, which is at least
    // bufferSize. With bufferSize 10, a 12-character path gives 13 and so an empty string.
    return (n == 0 || n >= bufferSize) ? std::string() : std::string(buffer.data(), n);
}

bool Win32FileSystem::setCurrentDirectory(const std::string& path) {
    const bool ok = SetCurrentDirectoryA(path.c_str());
    lastError_ = ok ? 0 : GetLastError();
    return ok;
}

bool Win32FileSystem::createDirectory(const std::string& path) {
    const bool ok = CreateDirectoryA(path.c_str(), nullptr);
    lastError_ = ok ? 0 : GetLastError();
    return ok;
}

bool Win32FileSystem::fileExists(const std::string& path) {
    OFSTRUCT info{};
    // Any failure to find or open the file answers false, not only its absence.
    return OpenFile(path.c_str(), &info, OF_EXIST) != HFILE_ERROR;
}

std::unique_ptr<TextFile> Win32FileSystem::openText(const std::string& path, TextFileMode mode) {
    const DWORD access = mode == TextFileMode::ReadWriteAtEnd ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
    const DWORD disposition = mode == TextFileMode::ReadWriteAtEnd ? OPEN_EXISTING : OPEN_ALWAYS;
    // Share mode 0: no other handle may open the file while this one is held.
    ScopedHandle file(CreateFileA(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    // OPEN_ALWAYS tells with ERROR_ALREADY_EXISTS that it opened a file that was there; OPEN_EXISTING
    // opens nothing else.
    const DWORD openError = GetLastError();
    if (!file.valid()) {
        lastError_ = openError;
        return nullptr;
    }
    const bool existedBefore = disposition == OPEN_EXISTING || openError == ERROR_ALREADY_EXISTS;
    // INVALID_SET_FILE_POINTER alone is not taken as failure; GetLastError must also report an
    // error.
    if (SetFilePointer(file.get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
        lastError_ = GetLastError();
        return nullptr;
    }
    return std::make_unique<Win32TextFile>(std::move(file), existedBefore);
}

std::vector<std::string> Win32FileSystem::findFiles(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    const ScopedFind find(FindFirstFileA(pattern.c_str(), &data));
    if (!find.valid()) return names;
    do {
        // Directories, including . and .., are skipped. Names come without their folder, in the
        // order the system finds them.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(data.cFileName);
    } while (FindNextFileA(find.get(), &data));
    return names;
}

std::optional<FixedFileVersion> Win32FileSystem::fixedFileVersion(const std::string& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    // Zero means the file has no version resource or could not be read.
    if (size == 0) return std::nullopt;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return std::nullopt;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    return FixedFileVersion{info->dwFileVersionMS, info->dwFileVersionLS};
}

}  // namespace platform::win32
