#pragma once
// What the scripted stand-ins share: their script, read from the file that an environment variable
// names, and their log, one line appended per call.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/Scoped.h"

// The library stand-ins are built in both calling conventions: stdcall, and cdecl for the twins.
#if defined(TK_STANDIN_CDECL)
#define TK_ENTRY __cdecl
#else
#define TK_ENTRY __stdcall
#endif

namespace standin {

struct Script {
    std::string path;  // empty when the variable is not set
    std::string text;
};

inline Script readScript(const char* variable) {
    Script script;
    char path[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA(variable, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return script;
    script.path = path;
    const platform::win32::ScopedHandle file(
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.valid()) return script;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) script.text.append(buffer, read);
    return script;
}

// The log the script names, else the script's path with ".log" appended; none without a script.
inline std::string logPath(const Script& script, const std::string& named) {
    if (!named.empty()) return named;
    return script.path.empty() ? std::string() : script.path + ".log";
}

// Appends the line and a line end; opened and closed per line so that the log can be read at any time.
inline void appendLine(const std::string& path, const std::string& line) {
    if (path.empty()) return;
    const platform::win32::ScopedHandle file(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return;
    const std::string text = line + "\r\n";
    DWORD written = 0;
    WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// A misbehaving library: rounding toward zero and the invalid, zero-divide and overflow exceptions
// unmasked, in the x87 control word and (where the system has SSE) the MXCSR. A caller that does not
// put the state back computes differently afterwards, or traps on its next division by zero.
inline void spoilFloatingPointState() {
    std::uint16_t x87 = 0;
    asm volatile("fnstcw %0" : "=m"(x87));
    x87 = static_cast<std::uint16_t>((x87 & ~0x0C0Du) | 0x0C00u);
    asm volatile("fldcw %0" : : "m"(x87));
    if (IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE)) {
        std::uint32_t mxcsr = 0;
        asm volatile("stmxcsr %0" : "=m"(mxcsr));
        mxcsr = (mxcsr | 0x6000u) & ~0x0680u;
        asm volatile("ldmxcsr %0" : : "m"(mxcsr));
    }
}

// The entry points of a stand-in that depends on another library (built with TK_STANDIN_DEPENDENT):
// calling into it makes the dependency a load-time import.
#if defined(TK_STANDIN_DEPENDENT)
extern "C" __declspec(dllimport) int tkDependencyAnswer();
#define TK_TOUCH_DEPENDENCY() ((void)standin::tkDependencyAnswer())
#else
#define TK_TOUCH_DEPENDENCY() ((void)0)
#endif

// A scripted fake (CtApiFake, ZkaFake) answering the script the variable names and logging each call.
template <class Fake, class FakeScript>
Fake scriptedFake(const char* variable) {
    const Script script = readScript(variable);
    FakeScript parsed = FakeScript::parse(script.text);
    const std::string log = logPath(script, parsed.logPath);
    return Fake(std::move(parsed), [log](const std::string& line) { appendLine(log, line); });
}

// Every entry point of a scripted library: the fake's answer, and the misbehaviour the script asks
// for on the way out.
template <class Fake, class Call>
auto answerOf(Fake& fake, Call call) {
    TK_TOUCH_DEPENDENCY();
    auto result = call(fake);
    if (fake.script().changesFpu) spoilFloatingPointState();
    return result;
}

}  // namespace standin
