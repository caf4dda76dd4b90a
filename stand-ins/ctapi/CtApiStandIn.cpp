// A scripted CT-API library: answers as the script named by TK_CTAPI_SCRIPT says and logs every call
// with its arguments. Built as stdcall, and as a cdecl twin, to show that callers survive both.
#include <windows.h>

#include "../common/StandInScript.h"
#include "platform/sim/CtApiFake.h"

namespace {

platform::sim::CtApiFake& terminal() {
    static platform::sim::CtApiFake fake =
        standin::scriptedFake<platform::sim::CtApiFake, platform::sim::CtApiScript>("TK_CTAPI_SCRIPT");
    return fake;
}

template <typename Call>
auto answer(Call call) {
    return standin::answerOf(terminal(), call);
}

}  // namespace

extern "C" {

__declspec(dllexport) signed char TK_ENTRY CT_init(unsigned short ctn, unsigned short pn) noexcept {
    return answer([&](platform::sim::CtApiFake& fake) {
        if (fake.script().leaks) {  // never given back, on purpose
            CreateEventA(nullptr, FALSE, FALSE, nullptr);
            CreateSolidBrush(RGB(0x12, 0x34, 0x56));
        }
        return fake.init(ctn, pn);
    });
}

#if !defined(TK_STANDIN_NO_DATA)
__declspec(dllexport) signed char TK_ENTRY CT_data(unsigned short ctn, unsigned char* dad, unsigned char* sad,
                                                   unsigned short lenc, unsigned char* command, unsigned short* lenr,
                                                   unsigned char* response) noexcept {
    return answer([&](platform::sim::CtApiFake& fake) { return fake.data(ctn, dad, sad, lenc, command, lenr, response); });
}
#endif

__declspec(dllexport) signed char TK_ENTRY CT_close(unsigned short ctn) noexcept {
    return answer([&](platform::sim::CtApiFake& fake) { return fake.close(ctn); });
}

#if !defined(TK_STANDIN_NO_VERSION)
__declspec(dllexport) void TK_ENTRY Get_VersionString(char* text, unsigned int number) noexcept {
    answer([&](platform::sim::CtApiFake& fake) {
        fake.versionString(text, number);
        return 0;
    });
}
#endif

}  // extern "C"
