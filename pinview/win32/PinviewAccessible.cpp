#include "PinviewAccessible.h"

#include "PinviewAccessibleObject.h"

namespace pinview {
namespace {

// Posted to the window, fired there: wParam 0 the dialog start, 1 to 3 a label's name change.
// Kept clear of the window's own WM_APP messages; lParam tells ours from any other.
constexpr UINT kNoticeMessage = WM_APP + 0x40;
constexpr LPARAM kNoticeMark = 0x54414343;
constexpr const char* kObjectProperty = "TK560.Pinview.Accessible";
constexpr const char* kApartmentProperty = "TK560.Pinview.Apartment";

// The window's thread enters a single-threaded apartment for the life of the window when it has
// none (the host's thread may never have used COM), so that the object can be handed out.
bool enterApartment(HWND window, TAccessibleEntries& entries) {
    const CoInitializeExFunction initialise = entries.Functions().CoInitializeEx;
    if (!initialise) return false;
    const HRESULT result = initialise(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(result)) return false;
    SetPropA(window, kApartmentProperty, reinterpret_cast<HANDLE>(1));
    return true;
}

bool answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, TPromptViewSource& source, TAccessibleEntries& entries,
                     LRESULT& result) {
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return false;
    entries.ResolveOle();
    const TAccessibleFunctions calls = entries.Functions();
    if (!calls.LresultFromObject || !calls.SysAllocStringLen) return false;
    auto* object = static_cast<TPromptAccessible*>(GetPropA(window, kObjectProperty));
    if (!object) {
        IAccessible* standard = nullptr;
        if (!calls.CreateStdAccessibleObject ||
            FAILED(calls.CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&standard))))
            standard = nullptr;
        object = TPromptAccessible::Create(window, source, entries, standard);
        if (!object) {
            if (standard) standard->Release();
            return false;
        }
        if (!SetPropA(window, kObjectProperty, object)) {
            object->Release();
            return false;
        }
    }
    LRESULT answer = calls.LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    if (static_cast<HRESULT>(answer) == CO_E_NOTINITIALIZED && !GetPropA(window, kApartmentProperty) &&
        enterApartment(window, entries))
        answer = calls.LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    if (answer < 0) return false;  // the window's standard answer then
    result = answer;
    return true;
}

// The window is being destroyed: every connection to the object is cut, and an apartment entered
// for the window is left, so the host's thread goes back as it came.
void forgetWindow(HWND window, TAccessibleEntries& entries) {
    auto* object = static_cast<TPromptAccessible*>(RemovePropA(window, kObjectProperty));
    const bool apartment = RemovePropA(window, kApartmentProperty) != nullptr;
    const TAccessibleFunctions calls = entries.Functions();
    if (object) {
        object->Detach();
        if (calls.CoDisconnectObject) calls.CoDisconnectObject(static_cast<IAccessible*>(object), 0);
        object->Release();
    }
    if (apartment && calls.CoUninitialize) calls.CoUninitialize();
}

void fireNotice(HWND window, WPARAM notice, TAccessibleEntries& entries) {
    entries.ResolveUser();
    const NotifyWinEventFunction notify = entries.Functions().NotifyWinEvent;
    if (!notify) return;
    if (notice == 0) {
        notify(EVENT_SYSTEM_DIALOGSTART, window, OBJID_WINDOW, CHILDID_SELF);
    } else if (IsAccessibleChild(static_cast<long>(notice))) {
        notify(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, static_cast<LONG>(notice));
    }
}

}  // namespace

bool AnswerAccessibilityMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, TPromptViewSource& source,
                                TAccessibleEntries& entries, LRESULT& result) {
    try {
        switch (message) {
            case WM_GETOBJECT: return answerGetObject(window, wParam, lParam, source, entries, result);
            case kNoticeMessage:
                if (lParam != kNoticeMark) return false;
                fireNotice(window, wParam, entries);
                return true;
            case WM_NCDESTROY: forgetWindow(window, entries); return false;
            default: return false;
        }
    } catch (...) {
        return false;
    }
}

void NotifyLabelChanges(HWND window, const TLabelTexts& before, const TLabelTexts& after) {
    if (!window) return;
    try {
        for (long child : RenamedLabels(before, after))
            PostMessageA(window, kNoticeMessage, static_cast<WPARAM>(child), kNoticeMark);
    } catch (...) {
    }
}

void NotifyDialogStart(HWND window) {
    if (window) PostMessageA(window, kNoticeMessage, 0, kNoticeMark);
}

}  // namespace pinview
