/*
 * Backs the prompt's portable logic with Windows services: its lock, giving back the library's
 * reference, showing the window, updating its labels, language texts and waits that keep messages
 * flowing. RunWindow blocks inside Window.Show until the window has closed. On NT-family systems
 * it first moves the thread to the wanted desktop, and switches it back after Show returns. Label
 * changes go through Window.UpdateLabels, so they run under the window's lock.
 */
#include "PinviewPromptPort.h"

#include <optional>
#include <string>

#include "PinviewEffects.h"
#include "PinviewLng.h"
#include "PinviewSystem.h"
#include "PinviewWaits.h"
#include "include/Pinview.h"
#include "platform/win32/Scoped.h"

namespace pinview {
namespace {

// Moves the calling thread (and, for a service, the process) to the interactive desktop for the
// life of the object and moves them back at the end.
class TDesktopSwitch {
public:
    // The current station and desktop are read before anything changes, so that restore() can
    // always return to them.
    TDesktopSwitch(const char* wantedStation, const char* wantedDesktop)
        : OldStation(GetProcessWindowStation()), OldDesktop(GetThreadDesktop(GetCurrentThreadId())) {
        const auto target = ChooseWindowStation(
            stationName(OldStation), wantedStation ? std::optional<std::string>(wantedStation) : std::nullopt);
        // Without a target from ChooseWindowStation the process keeps its station, and restore()
        // leaves it alone.
        if (target) {
            RestoreStation = true;
            Station = platform::win32::ScopedWindowStation(OpenWindowStationA(target->c_str(), FALSE, MAXIMUM_ALLOWED));
            if (Station.get()) SetProcessWindowStation(Station.get());
        }
        // With no desktop named, the desktop that now receives user input is opened.
        Desktop = platform::win32::ScopedDesktop(wantedDesktop ? OpenDesktopA(wantedDesktop, 0, FALSE, MAXIMUM_ALLOWED)
                                         : OpenInputDesktop(0, FALSE, MAXIMUM_ALLOWED));
        if (Desktop.get() && SetThreadDesktop(Desktop.get())) {
            Switched = true;
        } else {
            // On failure the thread is put back at once; Switched stays false, so the destructor
            // does not restore a second time.
            restore();  // the prompt shows where the thread was
        }
    }
    ~TDesktopSwitch() {
        if (Switched) restore();
    }
    TDesktopSwitch(const TDesktopSwitch&) = delete;
    TDesktopSwitch& operator=(const TDesktopSwitch&) = delete;

private:
    static std::string stationName(HWINSTA station) {
        char name[255];
        DWORD needed = 0;
        if (!GetUserObjectInformationA(station, UOI_NAME, name, sizeof name, &needed)) return "???";
        // The length is capped at the buffer's size, so a reported 300 is read as 255.
        return StationNameFromBuffer(name, needed < sizeof name ? needed : sizeof name);
    }

    void restore() {
        if (RestoreStation) SetProcessWindowStation(OldStation);
        SetThreadDesktop(OldDesktop);
    }

    HWINSTA OldStation;
    HDESK OldDesktop;
    bool RestoreStation = false;
    bool Switched = false;
    platform::win32::ScopedWindowStation Station;
    platform::win32::ScopedDesktop Desktop;
};

}  // namespace

TWin32PromptPort::TWin32PromptPort(HMODULE module, TPromptWindow& window) : Module(module), Window(window) {}

void TWin32PromptPort::Enter() { Lock.Enter(); }
void TWin32PromptPort::Leave() { Lock.Leave(); }

// A thread that starts in FreeLibrary itself runs none of our code: should its release be the
// last, the library's unload runs there and can wait for our threads to leave.
void TWin32PromptPort::ReleaseLibraryElsewhere() {
    // The new thread's single argument, Module, is passed on to FreeLibrary.
    const auto release = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void (*)()>(&FreeLibrary));
    HANDLE thread = CreateThread(nullptr, 0, release, Module, 0, nullptr);
    // Without a thread the reference stays: the library stays loaded, which is safe.
    if (thread) CloseHandle(thread);
}

void TWin32PromptPort::RunWindow(const TDlgParamsBlock& params, const TPromptGeometry& geometry,
                                 const std::string& promptText, const std::string& cancelCaption) {
    std::optional<TDesktopSwitch> desktopSwitch;
    // The switch lives in the optional and ends when RunWindow returns, which is after Show has
    // run the window to its close.
    if (isNtFamily() && !(params.Flags & kNoDesktopSwitch)) desktopSwitch.emplace(params.WinStation, params.Desktop);
    Window.Show(geometry, promptText, cancelCaption);
}

void TWin32PromptPort::ApplyKey(std::int32_t event, const std::string& promptText) {
    Window.UpdateLabels([&](TPromptLabels& labels) {
        // Which labels change is decided from the event and the mark label's current text; fields
        // of the effect left empty leave their label as it is.
        const TKeyEffect effect = KeyEventEffect(event, labels.Mark.Text);
        if (effect.PromptTextId) labels.Prompt.SetText(promptText);
        if (effect.Marks) labels.Mark.SetText(*effect.Marks);
        if (effect.ClearStatus) labels.Status.SetText("");
    });
}

void TWin32PromptPort::ShowOutcome(const std::optional<std::string>& statusText, std::uint32_t color) {
    Window.UpdateLabels([&](TPromptLabels& labels) {
        // Every outcome clears the mark label; the status label and its colour change only when a
        // text is given.
        labels.Mark.SetText("");
        if (statusText) {
            labels.Status.SetText(*statusText);
            labels.Status.SetColor(color);
        }
    });
}

void TWin32PromptPort::DisableCancel() { Window.DisableCancelButton(); }
void TWin32PromptPort::CloseWindow() { Window.Close(); }
bool TWin32PromptPort::AskWindowThreadToEnd(std::int32_t outcome) { return Window.PostEndRequest(outcome); }
bool TWin32PromptPort::OnWindowThread() { return Window.ThreadId() == GetCurrentThreadId(); }
// The opaque callback is called as a PromptCallback with the argument 1.
void TWin32PromptPort::CallBack(TOpaqueCallback callback) { reinterpret_cast<PromptCallback>(callback)(1); }
std::string TWin32PromptPort::LanguageText(int id) { return GetLngText(id, Registry, System); }
void TWin32PromptPort::WaitWithMessages(std::uint32_t milliseconds) { DelayWithMessages(milliseconds); }

bool TWin32PromptPort::isNtFamily() {
    platform::OsVersion version;
    // If the version cannot be read, this returns false, so RunWindow does not switch desktops.
    return System.getVersion(version) && IsNtFamily(version);
}

}  // namespace pinview
