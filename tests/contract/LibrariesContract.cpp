#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "ContractWorld.h"

namespace contract {
namespace {

using Convention = ContractWorld::Convention;
using Lines = std::vector<std::string>;

// The expectations below trace this script: "KV-CT 1.0" as version text, CT_init answering -3 for
// ctn 1 and 0 for ctn 2, and CT_data answering 0 with a response starting 19 00 00 12 and a
// reported length of 300.
const char* const kCtApiScript =
    "version KV-CT 1.0\n"
    "init 1 -3\n"
    "data 2010000000 0 19000012 300\n"
    "close -2\n";

// Several calls in a row: a stack left wrong by one of them would show in the next.
TEST(LibrariesContract, CtApiEntryPointsGetTheirArgumentsInEitherConvention) {
    // Each convention gets a fresh world and log, so the expected log lines are the same for both.
    for (const Convention convention : {Convention::Stdcall, Convention::Cdecl}) {
        auto world = makeContractWorld();
        const std::string path = world->scratchFolder() + "\\ctapi.dll";
        world->placeCtApiLibrary(path, kCtApiScript, convention);
        auto library = world->platform().libraries.loadCtApi(path);
        ASSERT_TRUE(library);
        ASSERT_TRUE(library->hasVersionString());

        std::array<char, 120> version{};
        // The 3 passes through unchanged and shows in the log as number=3.
        library->versionString(version.data(), version.size(), 3);
        EXPECT_STREQ("KV-CT 1.0", version.data());
        EXPECT_EQ(-3, library->init(1, 7));
        // 0xFFFF must arrive whole; the log shows pn=65535.
        EXPECT_EQ(0, library->init(2, 0xFFFF));
        const std::array<std::uint8_t, 5> command{0x20, 0x10, 0x00, 0x00, 0x00};
        for (int round = 0; round < 3; ++round) {
            std::uint8_t destination = 1;
            std::uint8_t source = 2;
            // length goes in as the buffer size, 100, and comes back as the length the library
            // reported.
            std::uint16_t length = 100;
            std::array<std::uint8_t, 100> response{};
            EXPECT_EQ(0, library->data(2, destination, source, 5, command.data(), length, response.data()));
            EXPECT_EQ(300, length);  // as reported, beyond the buffer
            EXPECT_EQ(0x19, response[0]);
            EXPECT_EQ(0x12, response[3]);
            EXPECT_EQ(0x00, response[4]);
        }
        EXPECT_EQ(-2, library->close(2));
        // The library is released before its log is read and compared.
        library.reset();

        // The log records the in-arguments as the library received them (lenr=100) and the outcome
        // after the arrow (lenr=300).
        const std::string data =
            "CT_data ctn=2 dad=1 sad=2 lenc=5 command=2010000000 lenr=100 response=cleared -> 0 lenr=300";
        EXPECT_EQ((Lines{"Get_VersionString text=cleared number=3", "CT_init ctn=1 pn=7 -> -3",
                         "CT_init ctn=2 pn=65535 -> 0", data, data, data, "CT_close ctn=2 -> -2"}),
                  world->libraryCalls());
    }
}

TEST(LibrariesContract, ZkaEntryPointsGetTheirArgumentsInEitherConvention) {
    for (const Convention convention : {Convention::Stdcall, Convention::Cdecl}) {
        auto world = makeContractWorld();
        const std::string path = world->scratchFolder() + "\\ZkaSigApi.dll";
        // The expectations trace this script: the first open answers 1 with the one error byte 02,
        // the second answers 0, the card query answers 2 with error bytes 0A 0B and a reported
        // length of 1000, and close answers 0.
        world->placeZkaLibrary(path, "version ZS 2.0\nopen 1 02\nopen 0\ncard 2 0A0B 1000\nclose 0\n", convention);
        auto library = world->platform().libraries.loadZka(path);
        ASSERT_TRUE(library);

        std::uint32_t handle = 0;
        std::uint32_t errorLength = 0;
        std::array<std::uint8_t, 128> error{};
        std::array<char, 128> name{"Kavrin TK560 0"};
        std::array<char, 128> version{};
        std::array<char, 128> reserved1{};
        std::array<char, 128> reserved2{};
        // On the failing open the handle stays 0, as the log's handle=0 confirms.
        EXPECT_EQ(1, library->open(handle, name.data(), version.data(), reserved1.data(), reserved2.data(),
                                   errorLength, error.data()));
        EXPECT_EQ(1u, errorLength);
        EXPECT_EQ(0x02, error[0]);
        EXPECT_EQ(0, library->open(handle, name.data(), version.data(), reserved1.data(), reserved2.data(),
                                   errorLength, error.data()));
        // The successful open hands back handle 257 and fills the version area from the script.
        EXPECT_EQ(257u, handle);
        EXPECT_STREQ("ZS 2.0", version.data());
        // errorLength passes on 1000 as reported, while only the two scripted bytes are checked.
        EXPECT_EQ(2, library->cardAvailable(handle, errorLength, error.data()));
        EXPECT_EQ(1000u, errorLength);
        EXPECT_EQ(0x0B, error[1]);
        EXPECT_EQ(0, library->close(handle, errorLength, error.data()));
        EXPECT_EQ(0u, errorLength);
        library.reset();

        EXPECT_EQ((Lines{"zka_sig_open reader=Kavrin TK560 0 buffers=cleared -> 1 errlen=1 handle=0",
                         "zka_sig_open reader=Kavrin TK560 0 buffers=cleared -> 0 errlen=0 handle=257",
                         "zka_sig_card_available handle=257 -> 2 errlen=1000",
                         "zka_sig_close handle=257 -> 0 errlen=0"}),
                  world->libraryCalls());
    }
}

// Repeats one two-digit hex byte count times: hexOf(3, "AB") gives "ABABAB", three bytes of 0xAB.
std::string hexOf(std::size_t count, const char* byte) {
    std::string hex;
    for (std::size_t i = 0; i < count; ++i) hex += byte;
    return hex;
}

// A library that writes past the sizes it was told, or into areas that have no size, changes nothing of
// the caller's beyond them; within them it is passed on as it is.
TEST(LibrariesContract, ALibraryWritingPastTheAdvertisedSizesChangesNothingBeyondThem) {
    auto world = makeContractWorld();
    const std::string folder = world->scratchFolder();
    // Each script answers with more than fits: 400 version characters for a 120-character area,
    // and 300 response bytes with a reported length of 1000 for a 100-byte buffer.
    world->placeCtApiLibrary(folder + "\\ctapi.dll",
                             "overrun\nversion " + std::string(400, 'V') + "\ndata 2010000000 0 " + hexOf(300, "AB") +
                                 " 1000\n",
                             Convention::Stdcall);
    // The open's error answer is 1000 bytes, while each area the test passes is 128 bytes.
    world->placeZkaLibrary(folder + "\\ZkaSigApi.dll",
                           "overrun\nversion " + std::string(300, 'Z') + "\nopen 1 " + hexOf(1000, "EE") + "\n",
                           Convention::Stdcall);
    constexpr char kGuard = 0x5A;
    {
        auto library = world->platform().libraries.loadCtApi(folder + "\\ctapi.dll");
        ASSERT_TRUE(library);
        // Each area lies directly before a 64-byte guard of 0x5A, so a write past the area would
        // land in the guard.
        struct {
            std::array<char, 120> text;
            std::array<char, 64> guard;
        } version;
        version.text.fill(0);
        version.guard.fill(kGuard);
        library->versionString(version.text.data(), version.text.size(), 3);
        // All 120 characters are 'V' with no terminator: what fits is passed on, and nothing
        // beyond it is written.
        EXPECT_EQ(std::string(120, 'V'), std::string(version.text.data(), version.text.size()));
        EXPECT_EQ(std::string(64, kGuard), std::string(version.guard.data(), version.guard.size()));

        struct {
            std::array<std::uint8_t, 100> bytes;
            std::array<std::uint8_t, 64> guard;
        } response;
        response.bytes.fill(0);
        response.guard.fill(kGuard);
        const std::array<std::uint8_t, 5> command{0x20, 0x10, 0x00, 0x00, 0x00};
        std::uint8_t destination = 1, source = 2;
        std::uint16_t length = 100;
        EXPECT_EQ(0, library->data(1, destination, source, 5, command.data(), length, response.bytes.data()));
        // length still reports 1000 even though the buffer holds only 100 bytes.
        EXPECT_EQ(1000, length);
        for (std::uint8_t b : response.bytes) ASSERT_EQ(0xAB, b);
        for (std::uint8_t b : response.guard) ASSERT_EQ(kGuard, b);
    }
    {
        auto library = world->platform().libraries.loadZka(folder + "\\ZkaSigApi.dll");
        ASSERT_TRUE(library);
        // The ZKA open passes these areas with no size; each is 128 bytes, and the guard follows
        // the error area.
        struct {
            std::array<char, 128> name;
            std::array<char, 128> version;
            std::array<char, 128> reserved1;
            std::array<char, 128> reserved2;
            std::array<std::uint8_t, 128> error;
            std::array<char, 64> guard;
        } areas{};
        std::snprintf(areas.name.data(), areas.name.size(), "Kavrin TK560 0");
        areas.guard.fill(kGuard);
        std::uint32_t handle = 0, errorLength = 0;
        EXPECT_EQ(1, library->open(handle, areas.name.data(), areas.version.data(), areas.reserved1.data(),
                                   areas.reserved2.data(), errorLength, areas.error.data()));
        // errorLength passes on 1000, while the error area holds 128 bytes of 0xEE and the guard
        // stays intact.
        EXPECT_EQ(1000u, errorLength);
        EXPECT_EQ(std::string(128, 'Z'), std::string(areas.version.data(), areas.version.size()));
        for (std::uint8_t b : areas.error) ASSERT_EQ(0xEE, b);
        EXPECT_EQ(std::string(64, kGuard), std::string(areas.guard.data(), areas.guard.size()));
    }
    // Each call is logged once with its in-arguments, whatever was written back.
    EXPECT_EQ((Lines{"Get_VersionString text=cleared number=3",
                     "CT_data ctn=1 dad=1 sad=2 lenc=5 command=2010000000 lenr=100 response=cleared -> 0 lenr=1000",
                     "zka_sig_open reader=Kavrin TK560 0 buffers=cleared -> 1 errlen=1000 handle=0"}),
              world->libraryCalls());
}

TEST(LibrariesContract, ALibraryLackingARequiredEntryPointIsRefused) {
    auto world = makeContractWorld();
    auto& libraries = world->platform().libraries;
    const std::string folder = world->scratchFolder();
    // An empty script still gives a library that loads and answers.
    world->placeCtApiLibrary(folder + "\\ctapi.dll", "", Convention::Stdcall);
    world->placeZkaLibrary(folder + "\\zka.dll", "", Convention::Stdcall);
    world->placeCtApiLibrary(folder + "\\old.dll", "", Convention::Stdcall, false);

    // Each kind is refused when its required exports are absent, and a missing file is refused
    // too.
    EXPECT_FALSE(libraries.loadCtApi(folder + "\\zka.dll"));
    EXPECT_FALSE(libraries.loadZka(folder + "\\ctapi.dll"));
    EXPECT_FALSE(libraries.loadCtApi(folder + "\\missing.dll"));
    EXPECT_FALSE(libraries.loadZka(folder + "\\missing.dll"));
    auto old = libraries.loadCtApi(folder + "\\old.dll");
    ASSERT_TRUE(old);  // "Get_VersionString" is not required
    EXPECT_FALSE(old->hasVersionString());
    // With an empty script, CT_init answers 0.
    EXPECT_EQ(0, old->init(1, 1));
}

TEST(LibrariesContract, ABareNameIsLookedForAlongThePathButNotInTheCurrentDirectory) {
    auto world = makeContractWorld();
    auto platform = world->platform();
    const std::string current = world->scratchFolder();
    // Two separate scratch folders: one becomes the current directory, the other goes at the front
    // of PATH.
    const std::string onPath = world->scratchFolder();
    world->placeCtApiLibrary(current + "\\tkcwdonly.dll", "", Convention::Stdcall);
    world->placeCtApiLibrary(onPath + "\\tkonpath.dll", "", Convention::Stdcall);
    const std::string previousDirectory = platform.files.currentDirectory(260);
    std::string previousPath;
    // PATH is saved so it can be restored at the end of the test; 32767 is the buffer size given
    // for it.
    platform.system.environmentVariable("PATH", 32767, previousPath);
    ASSERT_TRUE(platform.files.setCurrentDirectory(current));
    world->setEnvironment("PATH", onPath + (previousPath.empty() ? "" : ";" + previousPath));

    // The bare name fails while the same file loads by its full path, so the refusal comes from
    // the search order, not from the file.
    EXPECT_FALSE(platform.libraries.loadCtApi("tkcwdonly.dll"));
    EXPECT_TRUE(platform.libraries.loadCtApi(current + "\\tkcwdonly.dll"));
    EXPECT_TRUE(platform.libraries.loadCtApi("tkonpath.dll"));

    world->setEnvironment("PATH", previousPath);
    platform.files.setCurrentDirectory(previousDirectory);
}

}  // namespace
}  // namespace contract
