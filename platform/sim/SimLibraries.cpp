/*
 * Registers scripted CT-API and ZKA libraries by folded path and loads them by name. A name is
 * resolved by searching the module's folder, the system and Windows folders, then the PATH
 * entries. Each loaded library wraps its fake in the slack-copy adapter, appends every call line
 * to the shared calls vector, and counts itself in frees when destroyed, while each load
 * increments loads.
 */
#include "SimLibraries.h"

#include <sstream>

#include "SimText.h"
#include "platform/SlackLibraries.h"

namespace platform::sim {
namespace {

// The fakes work on slack copies, as the real libraries do behind the Windows adapter.
class SimCtApiLibrary : public SlackCtApiLibrary<CtApiFake> {
public:
    // The lambda and frees_ refer to SimLibraries' members, so a loaded library must not outlive
    // the SimLibraries that made it.
    SimCtApiLibrary(const SimLibraries::CtApiEntry& entry, std::vector<std::string>& calls, int& frees)
        : SlackCtApiLibrary(entry.script, [&calls](const std::string& line) { calls.push_back(line); }),
          hasVersionString_(entry.hasVersionString),
          frees_(frees) {}
    ~SimCtApiLibrary() override { ++frees_; }
    bool hasVersionString() const override { return hasVersionString_; }

private:
    bool hasVersionString_;
    int& frees_;
};

class SimZkaLibrary : public SlackZkaLibrary<ZkaFake> {
public:
    SimZkaLibrary(const SimLibraries::ZkaEntry& entry, std::vector<std::string>& calls, int& frees)
        : SlackZkaLibrary(entry.script, [&calls](const std::string& line) { calls.push_back(line); }), frees_(frees) {}
    ~SimZkaLibrary() override { ++frees_; }

private:
    int& frees_;
};

}  // namespace

SimLibraries::CtApiEntry& SimLibraries::addCtApi(const std::string& path, CtApiScript script) {
    // Re-adding a path replaces only the script; the entry's other fields keep their earlier
    // values.
    CtApiEntry& entry = ctApi_[foldCase(path)];
    entry.script = std::move(script);
    return entry;
}

SimLibraries::ZkaEntry& SimLibraries::addZka(const std::string& path, ZkaScript script) {
    ZkaEntry& entry = zka_[foldCase(path)];
    entry.script = std::move(script);
    return entry;
}

std::string SimLibraries::resolve(const std::string& name) const {
    // A name containing any backslash is used as given (folded) and is not searched for.
    if (name.find('\\') != std::string::npos) return foldCase(name);
    std::vector<std::string> folders;
    const auto slash = system_.moduleFile.find_last_of('\\');
    if (slash != std::string::npos) folders.push_back(system_.moduleFile.substr(0, slash));
    folders.push_back(system_.systemDir);
    folders.push_back(system_.windowsDir);
    std::string path;
    // The variable name is compared without regard to case, and a later PATH entry overrides an
    // earlier one.
    for (const auto& [variable, value] : system_.environment)
        if (foldCase(variable) == "path") path = value;
    std::istringstream entries(path);
    // Empty entries are skipped: "A;;B" yields A, then B.
    for (std::string folder; std::getline(entries, folder, ';');)
        if (!folder.empty()) folders.push_back(folder);
    for (const std::string& folder : folders) {
        const std::string candidate = foldCase(folder + "\\" + name);
        // A hit in either map ends the search, so a ZKA library found first makes loadCtApi fail
        // even if a CT-API library sits further along the path.
        if (ctApi_.count(candidate) || zka_.count(candidate)) return candidate;
    }
    return {};
}

std::unique_ptr<CtApiLibrary> SimLibraries::loadCtApi(const std::string& name) {
    const auto found = ctApi_.find(resolve(name));
    // A library registered without its required entries fails like a missing one and is not
    // counted as a load.
    if (found == ctApi_.end() || !found->second.hasRequiredEntries) return nullptr;
    ++loads;
    return std::make_unique<SimCtApiLibrary>(found->second, calls, frees);
}

std::unique_ptr<ZkaLibrary> SimLibraries::loadZka(const std::string& path) {
    const auto found = zka_.find(resolve(path));
    if (found == zka_.end() || !found->second.hasEntries) return nullptr;
    ++loads;
    return std::make_unique<SimZkaLibrary>(found->second, calls, frees);
}

}  // namespace platform::sim
