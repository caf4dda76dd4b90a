/*
 * Finds the OS family from the platform version and writes the product and version lines read from
 * that family's registry key. reportWindowsVersion sets osFamily and isWindows95 before reading
 * the registry, so both hold even when the report fails. Only a successful report stamps the
 * family into each reader record. queryOsFamily applies the same fallback without touching any
 * state.
 */
#include "WindowsVersionCheck.h"

#include "ProbeTexts.h"

namespace probe {
namespace {

// Buffer size passed to every registry string read below.
constexpr std::uint32_t kValueBuffer = 100;
// GetVersionExA never fails on a real system; should it, the NT branch is taken with a major
// version of 5, so that a modern system is assumed rather than NT 4.
constexpr std::uint32_t kAssumedMajorVersion = 5;

platform::OsVersion versionOrAssumed(platform::SystemInfo& system) {
    platform::OsVersion version;
    // Only majorVersion is set on failure; every other field keeps the OsVersion default.
    if (!system.getVersion(version)) version.majorVersion = kAssumedMajorVersion;
    return version;
}

// Windows 9x family: product name, then "Version <S> <V[0..4)> ( Build <V[5..]> )".
bool reportWin9x(ProbeEnv& env) {
    auto key = env.platform.registry.openKey(platform::RegRoot::LocalMachine,
                                             "SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
    if (!key) return false;
    std::string product, version, subVersion;
    // The product line is added before the version values are read, so a later failure leaves it
    // in the protocol next to the error line.
    if (!platform::readRegString(*key, "ProductName", kValueBuffer, product)) return false;
    env.state.protocol.add(product);
    if (!platform::readRegString(*key, "VersionNumber", kValueBuffer, version) ||
        !platform::readRegString(*key, "SubVersionNumber", kValueBuffer, subVersion))
        return false;
    // Example: "4.10.2222" gives head "4.10" and build "2222", skipping the character at position
    // 4; a value of five characters or fewer gives an empty build.
    const std::string head = version.substr(0, 4);
    const std::string build = version.size() > 5 ? version.substr(5) : std::string();
    env.state.protocol.add(format("Version %s %s ( Build %s )", subVersion.c_str(), head.c_str(), build.c_str()));
    return true;
}

// NT family: product name (or "Microsoft Windows NT" up to version 4), then
// "Version <CurrentVersion> <CSDVersion> ( Build <CurrentBuildNumber> )".
bool reportNt(ProbeEnv& env, std::uint32_t majorVersion) {
    auto key = env.platform.registry.openKey(platform::RegRoot::LocalMachine,
                                             "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
    if (!key) return false;
    std::string product;
    if (!platform::readRegString(*key, "ProductName", kValueBuffer, product)) {
        // Without a ProductName, only major versions up to 4 fall back to the fixed name; above 4
        // the report fails.
        if (majorVersion > 4) return false;
        product = "Microsoft Windows NT";
    }
    env.state.protocol.add(product);
    std::string version, build, servicePack;
    if (!platform::readRegString(*key, "CurrentVersion", kValueBuffer, version) ||
        !platform::readRegString(*key, "CurrentBuildNumber", kValueBuffer, build))
        return false;
    // A missing CSDVersion is no error: the line gets an empty slot, as in "Version 5.1  ( Build
    // 2600 )".
    if (!platform::readRegString(*key, "CSDVersion", kValueBuffer, servicePack)) servicePack.clear();
    env.state.protocol.add(format("Version %s %s ( Build %s )", version.c_str(), servicePack.c_str(), build.c_str()));
    return true;
}

}  // namespace

OsFamily queryOsFamily(platform::SystemInfo& system) {
    return platform::osFamilyOf(versionOrAssumed(system));
}

void reportWindowsVersion(ProbeEnv& env) {
    TestRun& run = env.state.run;
    const platform::OsVersion version = versionOrAssumed(env.platform.system);
    bool reported;
    // Set before the branch, so the family and the Windows 95 flag are kept even when the registry
    // report fails.
    run.osFamily = platform::osFamilyOf(version);
    if (run.osFamily == OsFamily::Windows9x) {
        // Windows 95 is recognised as major 4, minor 0, and only inside the 9x family.
        if (version.majorVersion == 4 && version.minorVersion == 0) run.isWindows95 = true;
        reported = reportWin9x(env);
    } else {
        reported = reportNt(env, version.majorVersion);
    }
    if (!reported) {
        // The reader records then keep whatever ReaderOsFamily they held before.
        env.state.add(texts::kWindowsVersionError);
        return;
    }
    ReaderDescription& description = env.state.description;
    // Bounded by both the record count and the array size.
    for (int i = 0; i < description.readerRecordCount && i < kMaxReaderRecords; ++i)
        description.records[i].ReaderOsFamily = static_cast<std::int32_t>(run.osFamily);
}

}  // namespace probe
