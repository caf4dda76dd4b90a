/*
 * Implements FileSystem over in-memory maps keyed by case-folded absolute paths: files_,
 * directories_, and sets or maps that mark read-only directories, unenterable directories and
 * scripted create failures. Every path argument is first made absolute from currentDir_. The
 * lookups a program makes also pass through viewed(), which redirects system32 into the 32-bit
 * folder while wow64.active answers true. Failing operations set lastError_, which lastError
 * reports. openText hands out a SimTextFile that writes straight into the stored File.
 */
#include "SimFileSystem.h"

#include "SimText.h"

namespace platform::sim {
namespace {

constexpr unsigned long kErrorAccessDenied = 5;
constexpr unsigned long kErrorAlreadyExists = 183;

// Recursive match: a '*' first tries to match nothing, then swallows one more name character.
// "*.dll" against "a.dll" skips 'a' and then matches ".dll" exactly.
bool wildcardMatch(const char* pattern, const char* name) {
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*') return wildcardMatch(pattern + 1, name) || (*name && wildcardMatch(pattern, name + 1));
    if (*name == '\0') return false;
    if (*pattern == '?' || *pattern == *name) return wildcardMatch(pattern + 1, name + 1);
    return false;
}

// The length guard keeps the root's separator, so "C:\" stays as it is and "C:\dir\\" becomes
// "C:\dir".
std::string trimSeparator(std::string path) {
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

class SimTextFile : public TextFile {
public:
    SimTextFile(SimFileSystem::File& file, bool existedBefore) : file_(file), existedBefore_(existedBefore) {}
    bool write(const std::string& text) override {
        const std::string stored = toTextMode(text);
        // Room is what remains under writeLimit, or 0 when the file is already at or past it. With
        // limit 10, content 8 and 5 bytes to store, 2 bytes are appended and the write reports
        // false.
        const std::size_t room = file_.writeLimit > file_.content.size() ? file_.writeLimit - file_.content.size() : 0;
        file_.content += stored.substr(0, room);
        return stored.size() <= room;
    }
    bool existedBefore() const override { return existedBefore_; }

private:
    SimFileSystem::File& file_;
    bool existedBefore_;
};

}  // namespace

// "C:\dir" gives "C:\", "C:\" gives itself, and a name without any backslash gives an empty
// string.
std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of('\\');
    if (slash == std::string::npos) return {};
    if (slash == 2 && path[1] == ':') return path.substr(0, 3);
    return path.substr(0, slash);
}

SimFileSystem::SimFileSystem() { addDirectory("C:\\"); }

std::string SimFileSystem::absolute(const std::string& path) const {
    // Any path with ':' as its second character is taken as already absolute.
    if (path.size() >= 2 && path[1] == ':') return trimSeparator(path);
    // A rooted path such as "\x" takes the drive of the current directory and becomes "C:\x".
    if (!path.empty() && path[0] == '\\') return trimSeparator(currentDir_.substr(0, 2) + path);
    std::string base = currentDir_;
    // Only the root keeps its trailing backslash after trimSeparator, so a separator is added for
    // every other directory.
    if (base.back() != '\\') base += '\\';
    return trimSeparator(base + path);
}

// Returns the path only when it is shorter than bufferSize, so a 3-character "C:\" needs a
// bufferSize of at least 4; otherwise it returns an empty string.
std::string SimFileSystem::currentDirectory(std::uint32_t bufferSize) {
    return currentDir_.size() < bufferSize ? currentDir_ : std::string();
}

bool SimFileSystem::setCurrentDirectory(const std::string& path) {
    const std::string full = absolute(path);
    if (!directoryExists(full) || unenterable_.count(foldCase(full))) {
        // An existing but unenterable directory reports access denied; a missing one reports the
        // missing-path error.
        lastError_ = directoryExists(full) ? kErrorAccessDenied : missingPathError(full);
        return false;
    }
    currentDir_ = full;
    return true;
}

unsigned long SimFileSystem::missingPathError(const std::string& full) const {
    // Reports error 2 when the parent exists and kErrorPathNotFound when the parent is missing
    // too.
    return directoryExists(parentOf(full)) ? 2 : kErrorPathNotFound;
}

bool SimFileSystem::createDirectory(const std::string& path) {
    const std::string full = absolute(path);
    // A scripted failure is checked before anything else, so it wins even for a directory that
    // already exists.
    if (auto it = createFailures_.find(foldCase(full)); it != createFailures_.end()) {
        lastError_ = it->second;
        return false;
    }
    if (directoryExists(full)) {
        lastError_ = kErrorAlreadyExists;
        return false;
    }
    if (!directoryExists(parentOf(full))) {
        lastError_ = kErrorPathNotFound;
        return false;
    }
    if (readOnly_.count(foldCase(parentOf(full)))) {
        lastError_ = kErrorAccessDenied;
        return false;
    }
    directories_.insert(foldCase(full));
    return true;
}

bool SimFileSystem::fileExists(const std::string& path) {
    // The probe's record holds only paths shorter than its limit; a longer one fails the probe.
    if (absolute(path).size() >= kExistenceProbePathLimit) return false;
    // A locked file is reported as absent.
    const File* f = viewedFile(path);
    return f && !f->locked;
}

std::unique_ptr<TextFile> SimFileSystem::openText(const std::string& path, TextFileMode mode) {
    // Opening an existing file in either mode appends to its current content and never truncates
    // it.
    const std::string full = viewed(path);
    auto it = files_.find(foldCase(full));
    if (it != files_.end()) {
        if (it->second.locked) {
            lastError_ = 32;  // sharing violation
            return nullptr;
        }
        return std::make_unique<SimTextFile>(it->second, true);
    }
    // This mode needs the file to exist already, so no file is created here.
    if (mode == TextFileMode::ReadWriteAtEnd) {
        lastError_ = 2;
        return nullptr;
    }
    const std::string parent = parentOf(full);
    if (!directoryExists(parent)) {
        lastError_ = kErrorPathNotFound;
        return nullptr;
    }
    if (readOnly_.count(foldCase(parent))) {
        lastError_ = kErrorAccessDenied;
        return nullptr;
    }
    // The file is created at once, before any write, and reports that it did not exist before.
    return std::make_unique<SimTextFile>(addFile(full), false);
}

std::vector<std::string> SimFileSystem::findFiles(const std::string& pattern) {
    const std::string full = viewed(pattern);
    const std::string folder = foldCase(parentOf(full));
    // The pattern's folder and name part are split; every file is scanned, and matches are
    // returned with their created spelling. Directories are never listed.
    const std::string namePattern = foldCase(full.substr(full.find_last_of('\\') + 1));
    std::vector<std::string> names;
    for (const auto& [key, f] : files_) {
        if (foldCase(parentOf(f.path)) != folder) continue;
        const std::string name = f.path.substr(f.path.find_last_of('\\') + 1);
        if (wildcardMatch(namePattern.c_str(), foldCase(name).c_str())) names.push_back(name);
    }
    return names;
}

std::optional<FixedFileVersion> SimFileSystem::fixedFileVersion(const std::string& path) {
    const File* f = viewedFile(path);
    if (!f) return std::nullopt;
    return f->version;
}

void SimFileSystem::addDirectory(const std::string& path) {
    std::string full = absolute(path);
    while (!full.empty()) {
        directories_.insert(foldCase(full));
        const std::string parent = parentOf(full);
        // parentOf of a root returns the root itself, which ends the climb; a path without any
        // backslash ends it through the empty result.
        if (parent == full) break;
        full = parent;
    }
}

SimFileSystem::File& SimFileSystem::addFile(const std::string& path, const std::string& content) {
    const std::string full = absolute(path);
    addDirectory(parentOf(full));
    // Adding a path that already exists replaces its content but keeps its version, lock and
    // writeLimit.
    File& f = files_[foldCase(full)];
    f.path = full;
    f.content = content;
    return f;
}

void SimFileSystem::addVersionedFile(const std::string& path, std::uint16_t a, std::uint16_t b, std::uint16_t c,
                                     std::uint16_t d) {
    // Packs a.b.c.d into two 32-bit halves: 1,2,3,4 becomes {0x00010002, 0x00030004}.
    addFile(path).version = FixedFileVersion{(std::uint32_t(a) << 16) | b, (std::uint32_t(c) << 16) | d};
}

// Removal uses the real path, never the 32-bit view.
void SimFileSystem::removeFile(const std::string& path) { files_.erase(foldCase(absolute(path))); }

void SimFileSystem::setReadOnlyDirectory(const std::string& path) { readOnly_.insert(foldCase(absolute(path))); }

void SimFileSystem::setUnenterableDirectory(const std::string& path) {
    unenterable_.insert(foldCase(absolute(path)));
}

void SimFileSystem::failCreateDirectory(const std::string& path, unsigned long error) {
    createFailures_[foldCase(absolute(path))] = error;
}

const SimFileSystem::File* SimFileSystem::file(const std::string& path) const {
    auto it = files_.find(foldCase(absolute(path)));
    return it == files_.end() ? nullptr : &it->second;
}

std::string SimFileSystem::viewed(const std::string& path) const {
    const std::string full = absolute(path);
    // An unset or false active function leaves the path unchanged.
    if (!wow64.active || !wow64.active()) return full;
    const std::string folded = foldCase(full);
    const std::string system32 = foldCase(wow64.system32);
    if (folded.compare(0, system32.size(), system32) != 0) return full;
    // The prefix must end at a separator, so "C:\WINDOWS\system32x" is not redirected.
    if (folded.size() > system32.size() && folded[system32.size()] != '\\') return full;
    // The remainder keeps the caller's spelling; only the system32 part is replaced.
    return wow64.sysWow64 + full.substr(system32.size());
}

const SimFileSystem::File* SimFileSystem::viewedFile(const std::string& path) const {
    auto it = files_.find(foldCase(viewed(path)));
    return it == files_.end() ? nullptr : &it->second;
}

bool SimFileSystem::directoryExists(const std::string& path) const {
    return directories_.count(foldCase(absolute(path))) > 0;
}

}  // namespace platform::sim
