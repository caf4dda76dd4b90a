// PinviewDemoHost.exe <Pinview.dll> [pause in ms]: loads the library as the reader software does and
// runs one PIN entry through it (HostDemo.h): the prompt, four key events, the outcome "PIN ok.".
// Exit code 0 when every call gave what a host expects, 1 when not, 2 for a wrong command line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HostDemo.h"
#include "PinviewExports.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: PinviewDemoHost <Pinview.dll> [pause in ms, 1500 unless given]\n");
        return 2;
    }
    std::string path = argv[1];
    if (!path.empty() && path[0] == '/') path = "Z:" + path;  // a Unix path, as Wine's drive Z: sees it
    for (char& c : path)
        if (c == '/') c = '\\';
    PinviewExports api;
    if (!api.Take(LoadLibraryA(path.c_str()))) {
        std::printf("%s does not load or lacks an export\n", path.c_str());
        return 1;
    }
    return host::RunDemo(api, static_cast<DWORD>(argc > 2 ? std::atoi(argv[2]) : 1500));
}
