/*
 * Tests the installation step, checkInstallation, and the system files step, checkSystemFiles, on
 * a simulated machine from ProbeFixture. Each test sets up the reader description and the run
 * state, places files with or without a version resource at chosen paths, and runs the step
 * through a ProbeEnv from env(). It then compares the protocol lines, the boolean result and the
 * run flags. The driver is looked for in a folder picked from its name, the CT-API library in the
 * system directory and the ZKA library under ZKA_SIG_HOME. SystemFilesCheckTest reuses the same
 * setup for the listed system files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InstallationCheck.h"
#include "ProbeFixture.h"
#include "SystemFilesCheck.h"

namespace probe {
namespace {

using Lines = std::vector<std::string>;

// Tests append a driver name to this folder. The first test stores TKR_DRV.SYS in upper case and
// is still found for tkr_drv.sys, so the simulated lookup ignores case.
const char* const kDrivers = "C:\\WINDOWS\\system32\\drivers\\";

// ProbeFixture provides machine, session, env() and lines(). The constructor's defaults are the
// Windows 2000 or later case that most tests then change.
class InstallationCheckTest : public ::testing::Test, public testing::ProbeFixture {
protected:
    InstallationCheckTest() {
        // Windows XP with one TK560 record and its CT-API library.
        state().run.osFamily = OsFamily::Nt5OrLater;
        reader().ReaderType = 1;
        reader().ReaderOsFamily = 2;
        // DriverFile is indexed by ReaderOsFamily: slot 0 is used on Windows 9x, slot 1 on NT up
        // to 4 and slot 2 from Windows 2000 on. Here slot 2 makes tkr_drv.sys the driver to look
        // for.
        reader().DriverFile = {"tkr_drv.vxd", "tkr_nt.sys", "tkr_drv.sys"};
        description().readerRecordCount = 1;
        // With one primary record, records[1] is a secondary slot whose driver is probed too. A
        // primary count of 10 leaves no such slot.
        description().primaryRecordCount = 1;
        // Tests that check only drivers clear this name; the CT-API lookup and its line are then
        // skipped.
        description().ctApiLibraryName = "ctk560.dll";
    }

    ProbeState& state() { return session.state; }
    ReaderDescription& description() { return state().description; }
    // records[0] is the primary record whose DriverFile slot the check reads first.
    ReaderRecord& reader() { return description().records[0]; }

    // Runs the installation step once. Tests that call it again clear the protocol first, because
    // lines accumulate across calls.
    bool check() {
        ProbeEnv e = env();
        return checkInstallation(e);
    }
    // Windows 98 (or 95) as the run sees it.
    void windows9x(bool windows95 = false) {
        machine.system.windowsDir = "C:\\WINDOWS";
        // Spelled SYSTEM in upper case, and the Windows 95 error path shows this spelling.
        machine.system.systemDir = "C:\\WINDOWS\\SYSTEM";
        state().run.osFamily = OsFamily::Windows9x;
        state().run.isWindows95 = windows95;
        // Slot 0, tkr_drv.vxd unless cleared, becomes the record's driver name.
        reader().ReaderOsFamily = 0;
    }
};

TEST_F(InstallationCheckTest, ReportsDriverAndCtApiWithTheirVersions) {
    // The file name on disk is upper case, but the reported line uses the record's lower-case
    // spelling.
    machine.files.addVersionedFile(std::string(kDrivers) + "TKR_DRV.SYS", 5, 1, 2600, 0);
    machine.files.addVersionedFile("C:\\WINDOWS\\system32\\ctk560.dll", 1, 0, 0, 3);

    EXPECT_TRUE(check());

    EXPECT_EQ((Lines{"Installation check:", "    Device driver tkr_drv.sys Version 5.1.2600.0. is installed.",
                     "    CT-API DLL ctk560.dll Version 1.0.0.3. is installed."}),
              lines());
    EXPECT_TRUE(state().run.driverInstalled);
    EXPECT_TRUE(state().run.ctApiInstalled);
    // zkaReady is true here although no ZKA test was wanted.
    EXPECT_TRUE(state().run.zkaReady);
    // wow64 is off, so no redirection call is made.
    EXPECT_TRUE(machine.system.redirectionCalls.empty());
}

TEST_F(InstallationCheckTest, GermanLines) {
    state().language = Language::German;
    machine.files.addVersionedFile(std::string(kDrivers) + "tkr_drv.sys", 2, 5, 10, 3);

    // The driver is found but the DLL is missing: the result is false, and the error is followed
    // by a help line and a blank line.
    EXPECT_FALSE(check());

    EXPECT_EQ((Lines{"Check der Installation:", "    Gerätetreiber tkr_drv.sys Version 2.5.10.3. ist installiert.",
                     "    FEHLER: C:\\WINDOWS\\system32\\ctk560.dll ist nicht installiert!",
                     "         Bitte starten Sie das Setup, um die DLL zu installieren!", " "}),
              lines());
}

struct FolderCase {
    const char* what;
    int osFamily;  // as the record keeps it: 0 Windows 9x, 2 Windows 2000 or later
    std::string driver;
    std::string path;  // where it is looked for
};

TEST_F(InstallationCheckTest, ChoosesTheDriverFolderByTheNamesExtension) {
    // The folder follows the name, not the OS family. A name whose extension contains SYS in any
    // case, or that has no dot but contains SYS, is looked for in system32\drivers. Any other name
    // is looked for in the Windows folder's system subfolder.
    const std::vector<FolderCase> cases = {
        {"a .sys driver on XP", 2, "tkr_drv.sys", "C:\\WINDOWS\\system32\\drivers\\tkr_drv.sys"},
        {"a .vxd driver on 98", 0, "tkr_drv.vxd", "C:\\WINDOWS\\system\\tkr_drv.vxd"},
        {"no dot, SYS in the name", 2, "TKRSYS", "C:\\WINDOWS\\system32\\drivers\\TKRSYS"},
        {"no dot, no SYS", 2, "tkrdrv", "C:\\WINDOWS\\system\\tkrdrv"},
        {"an extension holding SYS", 2, "tkr.xsysx", "C:\\WINDOWS\\system32\\drivers\\tkr.xsysx"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        state().protocol.clear();
        state().run.driverInstalled = false;
        // The OS family and the record's slot get the same number, so DriverFile[c.osFamily] is
        // the name the check uses.
        state().run.osFamily = static_cast<OsFamily>(c.osFamily);
        reader().ReaderOsFamily = c.osFamily;
        reader().DriverFile[c.osFamily] = c.driver;
        // With no DLL name, exactly two lines are expected: the heading and the driver line.
        description().ctApiLibraryName.clear();
        // Files from earlier cases stay on the machine. Each case has its own path, so they do not
        // meet.
        machine.files.addVersionedFile(c.path, 1, 2, 3, 4);

        EXPECT_TRUE(check());
        EXPECT_TRUE(state().run.driverInstalled);
        ASSERT_EQ(2u, lines().size());
        EXPECT_EQ("    Device driver " + c.driver + " Version 1.2.3.4. is installed.", lines()[1]);
    }
}

TEST_F(InstallationCheckTest, MissingDriverAndCtApi) {
    EXPECT_FALSE(check());

    EXPECT_EQ((Lines{"Installation check:",
                     "    ERROR: C:\\WINDOWS\\system32\\drivers\\tkr_drv.sys device driver is not installed!",
                     "         Please start the Setup to install the device driver!", " ",
                     "    ERROR: C:\\WINDOWS\\system32\\ctk560.dll is not installed!",
                     "         Please start the Setup to install the DLL!", " "}),
              lines());
    // selected() is 5, the DLL's help line, counting the heading as 0.
    EXPECT_EQ(5u, state().protocol.selected());  // the DLL line scrolls into view
    EXPECT_FALSE(state().run.driverInstalled);
    EXPECT_FALSE(state().run.ctApiInstalled);
    // zkaReady stays true because zkaTestWanted is false.
    EXPECT_TRUE(state().run.zkaReady);
}

// A file without a version resource counts as not installed. It adds neither a version line nor an
// error, and the step fails.
TEST_F(InstallationCheckTest, FileWithoutVersionFailsWithoutALine) {
    machine.files.addFile(std::string(kDrivers) + "tkr_drv.sys", "no version resource");
    description().ctApiLibraryName.clear();

    EXPECT_FALSE(check());

    EXPECT_EQ((Lines{"Installation check:"}), lines());
    EXPECT_FALSE(state().run.driverInstalled);
}

TEST_F(InstallationCheckTest, SecondaryDescriptionsDriverIsProbedToo) {
    machine.files.addVersionedFile(std::string(kDrivers) + "tkr_drv.sys", 1, 0, 0, 1);
    machine.files.addVersionedFile(std::string(kDrivers) + "tk160.sys", 1, 0, 0, 2);
    description().ctApiLibraryName.clear();
    // The secondary record's slot 2 is probed after the primary's driver, and it reports a line of
    // its own.
    description().records[1].DriverFile[2] = "tk160.sys";

    EXPECT_TRUE(check());
    EXPECT_EQ((Lines{"Installation check:", "    Device driver tkr_drv.sys Version 1.0.0.1. is installed.",
                     "    Device driver tk160.sys Version 1.0.0.2. is installed."}),
              lines());

    // The same name in both records: probed and reported twice.
    state().protocol.clear();
    // Nothing removes duplicates.
    description().records[1].DriverFile[2] = "tkr_drv.sys";
    EXPECT_TRUE(check());
    EXPECT_EQ(3u, lines().size());
    EXPECT_EQ(lines()[1], lines()[2]);

    // A full table has no secondary slot.
    state().protocol.clear();
    description().primaryRecordCount = 10;
    EXPECT_TRUE(check());
    EXPECT_EQ(2u, lines().size());
}

// An empty primary driver name also skips the secondary record. The check still passes, with only
// the heading and with driverInstalled false.
TEST_F(InstallationCheckTest, NoDriverNameSkipsTheSecondaryToo) {
    reader().DriverFile[2].clear();
    description().records[1].DriverFile[2] = "tk160.sys";
    description().ctApiLibraryName.clear();

    EXPECT_TRUE(check());
    EXPECT_EQ((Lines{"Installation check:"}), lines());
    EXPECT_FALSE(state().run.driverInstalled);
}

TEST_F(InstallationCheckTest, TypeTwoReaderOnNt4FailsWithoutALine) {
    state().run.osFamily = OsFamily::NtUpTo4;
    reader().ReaderOsFamily = 1;
    reader().ReaderType = 2;
    machine.files.addVersionedFile(std::string(kDrivers) + "tkr_nt.sys", 1, 0, 0, 0);
    machine.files.addVersionedFile("C:\\WINDOWS\\system32\\ctk560.dll", 1, 0, 0, 0);

    EXPECT_FALSE(check());

    EXPECT_EQ((Lines{"Installation check:", "    CT-API DLL ctk560.dll Version 1.0.0.0. is installed."}), lines());
    EXPECT_FALSE(state().run.driverInstalled);
}

TEST_F(InstallationCheckTest, Windows98DriversOfTheReaderServer) {
    windows9x();
    // The name contains TKR_DRV, and this adds two more drivers to look for.
    reader().ServerNameW9x = "Kavrin TKR_DRV server";
    description().ctApiLibraryName.clear();
    // The lookup finds TKR_DRV.VXD, but the line says TKR_DRV.VxD: the reported spelling comes
    // from the check, not from the file.
    machine.files.addVersionedFile("C:\\WINDOWS\\SYSTEM\\TKR_DRV.VXD", 4, 0, 0, 1);
    machine.files.addVersionedFile("C:\\WINDOWS\\SYSTEM32\\drivers\\tkr_drv.sys", 4, 0, 0, 2);

    EXPECT_TRUE(check());

    EXPECT_EQ((Lines{"Installation check:", "    Device driver tkr_drv.vxd Version 4.0.0.1. is installed.",
                     "    Device driver TKR_DRV.VxD Version 4.0.0.1. is installed.",
                     "    Device driver TKR_DRV.SYS Version 4.0.0.2. is installed."}),
              lines());
    EXPECT_TRUE(state().run.driverInstalled);
}

// On Windows 95 the server name adds only the VxD. Its error gives the path in lower case.
TEST_F(InstallationCheckTest, Windows95LooksForTheVirtualDriverOnly) {
    windows9x(true);
    reader().DriverFile[0].clear();
    reader().ServerNameW9x = "TKR_DRV";
    description().ctApiLibraryName.clear();
    state().run.zkaTestWanted = true;

    EXPECT_FALSE(check());

    EXPECT_EQ((Lines{"Installation check:",
                     "    ERROR: C:\\WINDOWS\\SYSTEM\\tkr_drv.vxd device driver is not installed!",
                     "         Please start the Setup to install the device driver!", " "}),
              lines());
    EXPECT_FALSE(state().run.driverInstalled);
    // Here the ZKA test is wanted but not run, so zkaReady stays true.
    EXPECT_TRUE(state().run.zkaReady);
}

// tkr_drv in lower case adds no drivers. With the record's name cleared, the check passes with
// only the heading.
TEST_F(InstallationCheckTest, ServerNameIsComparedWithItsCase) {
    windows9x();
    reader().DriverFile[0].clear();
    reader().ServerNameW9x = "tkr_drv";
    description().ctApiLibraryName.clear();

    EXPECT_TRUE(check());
    EXPECT_EQ((Lines{"Installation check:"}), lines());
}

TEST_F(InstallationCheckTest, ZkaLibrary) {
    machine.files.addVersionedFile(std::string(kDrivers) + "tkr_drv.sys", 1, 0, 0, 0);
    description().ctApiLibraryName.clear();
    state().run.zkaTestWanted = true;
    machine.system.environment["ZKA_SIG_HOME"] = "C:\\Program Files\\ZKA";
    // The library is looked for as ZKA_SIG_HOME followed by \ZkaSigApi.dll, and that full path is
    // kept in zkaLibraryPath.
    machine.files.addVersionedFile("C:\\Program Files\\ZKA\\ZkaSigApi.dll", 3, 1, 0, 7);

    EXPECT_TRUE(check());
    EXPECT_EQ("    ZKA Sig API DLL Version 3.1.0.7. is installed.", lines().back());
    EXPECT_EQ("C:\\Program Files\\ZKA\\ZkaSigApi.dll", state().zkaLibraryPath);
    EXPECT_TRUE(state().run.zkaReady);
}

TEST_F(InstallationCheckTest, MissingZkaLibraryEndsTheCheckAtOnce) {
    state().run.zkaTestWanted = true;
    machine.files.addVersionedFile(std::string(kDrivers) + "tkr_drv.sys", 1, 0, 0, 0);
    machine.files.addVersionedFile("C:\\WINDOWS\\system32\\ctk560.dll", 1, 0, 0, 0);

    EXPECT_FALSE(check());

    EXPECT_EQ("\\ZkaSigApi.dll", state().zkaLibraryPath);  // ZKA_SIG_HOME not set
    // The ZKA error is third from last, followed only by its help line and a blank line. The DLL
    // step before it has already passed.
    EXPECT_EQ("    ERROR: \\ZkaSigApi.dll is not installed!", lines()[lines().size() - 3]);
    EXPECT_FALSE(state().run.zkaReady);
    EXPECT_TRUE(state().run.ctApiInstalled);
}

// On NT up to 4 a wanted ZKA test is skipped. zkaReady stays true and no path is built.
TEST_F(InstallationCheckTest, ZkaTestAppliesOnlyFromWindows2000On) {
    state().run.zkaTestWanted = true;
    state().run.osFamily = OsFamily::NtUpTo4;
    reader().ReaderOsFamily = 1;
    description().ctApiLibraryName.clear();
    machine.files.addVersionedFile(std::string(kDrivers) + "tkr_nt.sys", 1, 0, 0, 0);

    EXPECT_TRUE(check());
    EXPECT_TRUE(state().run.zkaReady);
    EXPECT_EQ("", state().zkaLibraryPath);
}

TEST_F(InstallationCheckTest, DriversAreLookedForWithoutRedirectionOn64BitWindows) {
    // The driver lies in the real system32, the CT-API library in the 32-bit one.
    machine.system.wow64 = true;
    machine.files.addVersionedFile(std::string(kDrivers) + "tkr_drv.sys", 6, 0, 0, 1);
    machine.files.addVersionedFile("C:\\WINDOWS\\SysWOW64\\ctk560.dll", 1, 0, 0, 3);

    EXPECT_TRUE(check());

    EXPECT_TRUE(state().run.driverInstalled);
    EXPECT_TRUE(state().run.ctApiInstalled);
    // The first call, with false, comes before the driver lookup. The second, with true, comes
    // before the CT-API lookup, which resolves to SysWOW64.
    EXPECT_EQ((std::vector<bool>{false, true}), machine.system.redirectionCalls);
}

TEST_F(InstallationCheckTest, RedirectionIsLeftAloneBeforeWindows2000) {
    machine.system.wow64 = true;
    windows9x();
    // It fails because no driver file exists, yet no redirection call is made even though wow64 is
    // reported.
    EXPECT_FALSE(check());
    EXPECT_TRUE(machine.system.redirectionCalls.empty());
}

// Derives from the installation fixture to reuse its Windows 2000 setup and its accessors.
class SystemFilesCheckTest : public InstallationCheckTest {
protected:
    bool checkFiles() {
        ProbeEnv e = env();
        return checkSystemFiles(e);
    }
};

TEST_F(SystemFilesCheckTest, ReportsEachListedFile) {
    // Only the first systemFileCount entries are checked. SyS in mixed case is looked for in
    // System32\Drivers, and both noext and the .dll and .exe names in system32.
    description().systemFiles = {"smclib.SyS", "winscard.dll", "scardsvr.exe", "noext", "plain.dll"};
    description().systemFileCount = 4;  // plain.dll is not counted
    machine.files.addVersionedFile("C:\\WINDOWS\\System32\\Drivers\\smclib.sys", 5, 1, 2600, 0);
    machine.files.addVersionedFile("C:\\WINDOWS\\system32\\winscard.dll", 5, 1, 2600, 5512);
    machine.files.addVersionedFile("C:\\WINDOWS\\system32\\noext", 1, 0, 0, 0);

    // One missing file makes the result false, but the loop goes on and still reports noext after
    // the error.
    EXPECT_FALSE(checkFiles());

    // The block starts with a blank line, and the version lines have no closing period.
    EXPECT_EQ((Lines{" ", "System Files Installation Check:", "    smclib.SyS Version 5.1.2600.0. is installed",
                     "    winscard.dll Version 5.1.2600.5512. is installed",
                     "    ERROR: C:\\WINDOWS\\system32\\scardsvr.exe is not installed!",
                     "         Please start the Setup to install the application!", " ",
                     "    noext Version 1.0.0.0. is installed"}),
              lines());
}

TEST_F(SystemFilesCheckTest, GermanAndAFileWithoutVersion) {
    state().language = Language::German;
    description().systemFiles[0] = "winscard.dll";
    description().systemFiles[1] = "smclib.sys";
    description().systemFileCount = 2;
    machine.files.addVersionedFile("C:\\WINDOWS\\system32\\winscard.dll", 5, 1, 2600, 0);
    // Added without a version: smclib.sys gets no line at all, and the step fails.
    machine.files.addFile("C:\\WINDOWS\\System32\\Drivers\\smclib.sys");

    EXPECT_FALSE(checkFiles());

    EXPECT_EQ((Lines{" ", "Check der System Dateien:", "    winscard.dll Version 5.1.2600.0. ist installiert"}),
              lines());
}

TEST_F(SystemFilesCheckTest, AllFoundPasses) {
    description().systemFiles[0] = "winscard.dll";
    description().systemFileCount = 1;
    machine.files.addVersionedFile("C:\\WINDOWS\\system32\\winscard.dll", 5, 1, 2600, 0);
    // With every counted file found and versioned, the step passes.
    EXPECT_TRUE(checkFiles());
}

}  // namespace
}  // namespace probe
