/*
 * Simulates starting programs and opening files through the shell. SimProcesses maps folded
 * program paths to their registered spelling and exit code. start resolves the program from the
 * application name or the command line, records the start with the current directory, and returns
 * a SimProcess whose answers depend on whether the program hangs and on exitCodeFails.
 * SimShell::open resolves the file against the given directory and records a successful open as a
 * start on the same list.
 */
#include "SimPrograms.h"

#include "SimText.h"

namespace platform::sim {
namespace {

constexpr std::intptr_t kShellStarted = 42;
constexpr std::intptr_t kShellFileNotFound = 2;

class SimProcess : public Process {
public:
    SimProcess(std::uint32_t exitCode, bool hangs, bool exitCodeFails, SimProcesses& processes)
        : exitCode_(exitCode), hangs_(hangs), exitCodeFails_(exitCodeFails), processes_(processes) {}
    // Every wait is counted and its limit recorded; a hanging program never finishes.
    bool wait(std::uint32_t milliseconds) override {
        ++processes_.waits;
        processes_.waitLimits.push_back(milliseconds);
        return !hangs_;
    }
    std::optional<std::uint32_t> exitCode() override {
        if (exitCodeFails_) return std::nullopt;
        // A hanging program reports kStillActive instead of its exit code.
        return hangs_ ? kStillActive : exitCode_;
    }

private:
    static constexpr std::uint32_t kStillActive = 259;
    std::uint32_t exitCode_;
    bool hangs_;
    bool exitCodeFails_;
    SimProcesses& processes_;
};

bool hasExtension(const std::string& path) {
    const auto slash = path.find_last_of('\\');
    // Looks for a dot only after the last backslash, so "C:\a.b\prog" has no extension.
    return path.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
}

}  // namespace

void SimProcesses::addProgram(const std::string& path, std::uint32_t exitCode) {
    programs_[foldCase(path)] = {path, exitCode};
}

void SimProcesses::addHangingProgram(const std::string& path) {
    addProgram(path, 0);
    hanging_.insert(foldCase(path));
}

std::string SimProcesses::programAt(const std::string& path) const {
    const std::string full = files_.absolute(path);
    for (const std::string& candidate : {full, full + ".exe"}) {
        // ".exe" is tried only when there is no extension: "C:\tool" tries "C:\tool" and then
        // "C:\tool.exe", while "C:\tool.cmd" tries only itself.
        if (candidate != full && hasExtension(full)) continue;
        const auto found = programs_.find(foldCase(candidate));
        if (found != programs_.end()) return found->second.first;
    }
    return {};
}

// The platform's reading of a command line without application name: a quoted first word names the
// program; otherwise the words are tried from the shortest run up, ".exe" added when there is no extension.
std::string SimProcesses::programFromCommandLine(const std::string& commandLine) const {
    if (!commandLine.empty() && commandLine[0] == '"') {
        const auto close = commandLine.find('"', 1);
        // An unclosed quote takes the rest of the line as the program.
        return programAt(commandLine.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    }
    // For "C:\Program Files\app.exe -x" this tries "C:\Program" first, then "C:\Program
    // Files\app.exe"; once no blank is left it tries the whole line and returns whatever that
    // gives.
    for (std::size_t blank = commandLine.find(' ');; blank = commandLine.find(' ', blank + 1)) {
        const std::string program = programAt(commandLine.substr(0, blank));
        if (!program.empty() || blank == std::string::npos) return program;
    }
}

std::unique_ptr<Process> SimProcesses::start(const std::string& applicationName, const std::string& commandLine) {
    const std::string program =
        applicationName.empty() ? programFromCommandLine(commandLine) : programAt(applicationName);
    if (program.empty()) return nullptr;
    // A current directory of 260 characters or more is recorded as empty.
    starts.push_back({program, commandLine, files_.currentDirectory(260)});
    const std::string folded = foldCase(program);
    // The folded name is the key programAt found, so at() finds it.
    return std::make_unique<SimProcess>(programs_.at(folded).second, hanging_.count(folded) > 0, exitCodeFails, *this);
}

std::intptr_t SimShell::open(const std::string& file, const std::string& parameters, const std::string& directory,
                             int showCommand) {
    opened.push_back({file, parameters, directory, showCommand});
    // A bare file name is joined to the directory; a path containing a backslash is used as it
    // stands.
    const std::string path = file.find('\\') == std::string::npos ? directory + "\\" + file : file;
    const std::string program = processes_.programAt(path);
    if (program.empty()) return kShellFileNotFound;
    // The platform hands the file on quoted as it was given, followed by the parameters.
    processes_.starts.push_back({program, "\"" + file + "\"" + (parameters.empty() ? "" : " " + parameters), directory});
    return kShellStarted;
}

}  // namespace platform::sim
