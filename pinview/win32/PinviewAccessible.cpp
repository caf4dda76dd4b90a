#include "PinviewAccessible.h"

#include <oleacc.h>

#include <new>
#include <string>

#include "PinviewLayout.h"
#include "PinviewLock.h"
#include "platform/win32/LibraryLoad.h"
#include "platform/win32/SystemEntry.h"

namespace pinview {
namespace {

using platform::win32::entryOf;
using platform::win32::LoadingFor;
using platform::win32::loadSystemLibrary;

static_assert(kRoleStaticText == ROLE_SYSTEM_STATICTEXT && kRolePushButton == ROLE_SYSTEM_PUSHBUTTON);
static_assert(kStateUnavailable == STATE_SYSTEM_UNAVAILABLE && kStateFocused == STATE_SYSTEM_FOCUSED &&
              kStateReadOnly == STATE_SYSTEM_READONLY && kStateFocusable == STATE_SYSTEM_FOCUSABLE);
static_assert(kNavigateNext == NAVDIR_NEXT && kNavigatePrevious == NAVDIR_PREVIOUS &&
              kNavigateFirstChild == NAVDIR_FIRSTCHILD && kNavigateLastChild == NAVDIR_LASTCHILD);
static_assert(kChildSelf == CHILDID_SELF);

// Posted to the window, fired there: wParam 0 the dialog start, 1 to 3 a label's name change.
// Kept clear of the window's own WM_APP messages; lParam tells ours from any other.
constexpr UINT kNoticeMessage = WM_APP + 0x40;
constexpr LPARAM kNoticeMark = 0x54414343;
constexpr const char* kObjectProperty = "TK560.Pinview.Accessible";
constexpr const char* kApartmentProperty = "TK560.Pinview.Apartment";

using TLresultFromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using TCreateStdAccessibleObject = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using TSysAllocStringLen = BSTR(WINAPI*)(const OLECHAR*, UINT);
using TCoInitializeEx = HRESULT(WINAPI*)(LPVOID, DWORD);
using TCoUninitialize = void(WINAPI*)();
using TCoDisconnectObject = HRESULT(WINAPI*)(LPUNKNOWN, DWORD);
using TNotifyWinEvent = void(WINAPI*)(DWORD, HWND, LONG, LONG);
using TGetGuiThreadInfo = BOOL(WINAPI*)(DWORD, PGUITHREADINFO);

// What the accessibility support calls; each entry is null where the system lacks it.
struct TOleApi {
    TLresultFromObject LresultFromObject = nullptr;
    TCreateStdAccessibleObject CreateStdAccessibleObject = nullptr;
    TSysAllocStringLen SysAllocStringLen = nullptr;
    TCoInitializeEx CoInitializeEx = nullptr;
    TCoUninitialize CoUninitialize = nullptr;
    TCoDisconnectObject CoDisconnectObject = nullptr;
};
struct TUserApi {
    TNotifyWinEvent NotifyWinEvent = nullptr;
    TGetGuiThreadInfo GetGuiThreadInfo = nullptr;
};
struct TApi : TOleApi, TUserApi {
    bool OleTried = false;
    bool UserTried = false;
};
TLock ApiLock;
TApi Api;

// USER32 is imported, so looking up in it loads nothing. On the window's thread only.
void resolveUser() {
    {
        TLocked locked(ApiLock);
        if (Api.UserTried) return;
    }
    HMODULE user = GetModuleHandleA("user32.dll");
    TUserApi found;
    found.NotifyWinEvent = entryOf<TNotifyWinEvent>(user, "NotifyWinEvent");
    found.GetGuiThreadInfo = entryOf<TGetGuiThreadInfo>(user, "GetGUIThreadInfo");
    TLocked locked(ApiLock);
    Api.UserTried = true;
    static_cast<TUserApi&>(Api) = found;
}

// Loaded by the window's thread at its first WM_GETOBJECT, never under the loader lock. The
// libraries stay loaded: a reader's connection to the object runs through their code.
void resolveOle() {
    resolveUser();
    {
        TLocked locked(ApiLock);
        if (Api.OleTried) return;
    }
    HMODULE oleacc = loadSystemLibrary("oleacc.dll", LoadingFor::HostProcess);
    HMODULE ole32 = oleacc ? loadSystemLibrary("ole32.dll", LoadingFor::HostProcess) : nullptr;
    HMODULE oleaut32 = oleacc ? loadSystemLibrary("oleaut32.dll", LoadingFor::HostProcess) : nullptr;
    TOleApi found;
    found.LresultFromObject = entryOf<TLresultFromObject>(oleacc, "LresultFromObject");
    found.CreateStdAccessibleObject = entryOf<TCreateStdAccessibleObject>(oleacc, "CreateStdAccessibleObject");
    found.SysAllocStringLen = entryOf<TSysAllocStringLen>(oleaut32, "SysAllocStringLen");
    found.CoInitializeEx = entryOf<TCoInitializeEx>(ole32, "CoInitializeEx");
    found.CoUninitialize = entryOf<TCoUninitialize>(ole32, "CoUninitialize");
    found.CoDisconnectObject = entryOf<TCoDisconnectObject>(ole32, "CoDisconnectObject");
    TLocked locked(ApiLock);
    if (Api.OleTried) return;
    Api.OleTried = true;
    static_cast<TOleApi&>(Api) = found;
}

TApi api() {
    TLocked locked(ApiLock);
    return Api;
}

bool childOf(const VARIANT& child, long& id) {
    if (child.vt != VT_I4) return false;
    id = child.lVal;
    return id == kChildSelf || IsAccessibleChild(id);
}

void setChild(VARIANT* out, long id) {
    out->vt = VT_I4;
    out->lVal = id;
}

HRESULT makeString(const std::string& text, BSTR* out) {
    const TSysAllocStringLen allocate = api().SysAllocStringLen;
    if (!allocate) return E_FAIL;
    std::wstring wide;
    if (!text.empty()) {
        // The labels draw with the ANSI functions: the system's ANSI code page gives the characters.
        const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        if (length <= 0) return E_FAIL;
        wide.resize(static_cast<std::size_t>(length));
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    }
    *out = allocate(wide.data(), static_cast<UINT>(wide.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

TRectI rectOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// No exception leaves a method of the object.
template <typename F>
HRESULT guarded(F body) {
    try {
        return body();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

// The prompt's client object. Its calls may come on any thread (a client in the same apartment
// calls it directly), so it reads the prompt only through the reader and sends nothing but what
// the window's own object does.
class TPromptAccessible final : public IAccessible {
public:
    TPromptAccessible(HWND window, TPromptViewReader reader, IAccessible* standard)
        : Window(window), Reader(reader), Standard(standard) {}

    // The window is going: the object answers nothing of it any more.
    void Detach() {
        IAccessible* standard;
        {
            TLocked locked(Lock);
            Detached = true;
            standard = Standard;
            Standard = nullptr;
        }
        if (standard) standard->Release();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&References)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&References);
        if (left == 0) {
            Detach();
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        return delegate([&](IAccessible* s) { return s->get_accParent(parent); });
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = kAccessibleChildCount;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        long id;
        if (!childOf(child, id) || id == kChildSelf) return E_INVALIDARG;
        return S_FALSE;  // the children are simple elements of this object
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        return forChild(child, [&](IAccessible* s) { return s->get_accName(child, name); },
                        [&](const TPromptView& view, long id, HWND) { return makeString(AccessibleName(view, id), name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        return forChild(child, [&](IAccessible* s) { return s->get_accValue(child, value); }, noMember);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!description) return E_POINTER;
        *description = nullptr;
        return forChild(child, [&](IAccessible* s) { return s->get_accDescription(child, description); }, noMember);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        VariantInitialise(role);
        return forChild(child, [&](IAccessible* s) { return s->get_accRole(child, role); },
                        [&](const TPromptView&, long id, HWND) {
                            setChild(role, AccessibleRole(id));
                            return S_OK;
                        });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        VariantInitialise(state);
        return forChild(child, [&](IAccessible* s) { return s->get_accState(child, state); },
                        [&](const TPromptView& view, long id, HWND) {
                            setChild(state, static_cast<long>(AccessibleState(view, id)));
                            return S_OK;
                        });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        if (!help) return E_POINTER;
        *help = nullptr;
        return forChild(child, [&](IAccessible* s) { return s->get_accHelp(child, help); }, noMember);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        if (!file || !topic) return E_POINTER;
        *file = nullptr;
        *topic = 0;
        return forChild(child, [&](IAccessible* s) { return s->get_accHelpTopic(file, child, topic); }, noMember);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        if (!shortcut) return E_POINTER;
        *shortcut = nullptr;
        return forChild(child, [&](IAccessible* s) { return s->get_accKeyboardShortcut(child, shortcut); },
                        noMember);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        VariantInitialise(focus);
        return guarded([&] {
            TPromptView view;
            HWND button = nullptr;
            if (!read(view, button)) return E_FAIL;
            const HWND focused = focusedWindow();
            if (focused && focused == button) {
                setChild(focus, kChildCancel);
            } else if (focused && focused == Window) {
                setChild(focus, kChildSelf);
            } else {
                return S_FALSE;
            }
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        VariantInitialise(selection);
        return S_FALSE;  // nothing here can be selected
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!action) return E_POINTER;
        *action = nullptr;
        return forChild(child, [&](IAccessible* s) { return s->get_accDefaultAction(child, action); },
                        [&](const TPromptView&, long id, HWND) {
                            // The verb of every push button; not one of the prompt's own texts.
                            return id == kChildCancel ? makeString("Press", action) : DISP_E_MEMBERNOTFOUND;
                        });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return forChild(child, [&](IAccessible* s) { return s->accSelect(flags, child); }, noMember);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        return forChild(child, [&](IAccessible* s) { return s->accLocation(left, top, width, height, child); },
                        [&](const TPromptView& view, long id, HWND) {
                            const auto bounds = AccessibleBounds(view, id);
                            if (!bounds) return S_FALSE;
                            POINT origin{0, 0};
                            if (!ClientToScreen(Window, &origin)) return E_FAIL;
                            *left = bounds->Left + origin.x;
                            *top = bounds->Top + origin.y;
                            *width = bounds->Width();
                            *height = bounds->Height();
                            return S_OK;
                        });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        VariantInitialise(end);
        long from;
        if (!childOf(start, from)) return E_INVALIDARG;
        const TNavigation move = NavigateChildren(from, direction);
        if (!move.Handled) return delegate([&](IAccessible* s) { return s->accNavigate(direction, start, end); });
        if (!move.Target) return S_FALSE;
        setChild(end, *move.Target);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        VariantInitialise(hit);
        return guarded([&] {
            TPromptView view;
            HWND button = nullptr;
            if (!read(view, button)) return E_FAIL;
            POINT point{x, y};
            if (!ScreenToClient(Window, &point)) return E_FAIL;
            const auto child = ChildAtPoint(view, point.x, point.y);
            if (!child) return S_FALSE;
            setChild(hit, *child);
            return S_OK;
        });
    }
    // The button's action is a click: the same command reaches the window, on its own thread.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return forChild(child, [&](IAccessible* s) { return s->accDoDefaultAction(child); },
                        [&](const TPromptView& view, long id, HWND button) {
                            if (id != kChildCancel) return DISP_E_MEMBERNOTFOUND;
                            if (!view.ButtonEnabled) return E_FAIL;  // a disabled button takes no click
                            return PostMessageA(Window, WM_COMMAND, MAKEWPARAM(kCancelButtonId, BN_CLICKED),
                                                reinterpret_cast<LPARAM>(button))
                                       ? S_OK
                                       : E_FAIL;
                        });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }

private:
    static void VariantInitialise(VARIANT* v) {
        v->vt = VT_EMPTY;
        v->lVal = 0;
    }
    static HRESULT noMember(const TPromptView&, long, HWND) { return DISP_E_MEMBERNOTFOUND; }

    HWND focusedWindow() {
        const TGetGuiThreadInfo threadInfo = api().GetGuiThreadInfo;
        if (!threadInfo) return nullptr;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return threadInfo(GetWindowThreadProcessId(Window, nullptr), &info) ? info.hwndFocus : nullptr;
    }

    // What the prompt shows now, completed with what the window itself tells without a message.
    bool read(TPromptView& view, HWND& button) {
        {
            TLocked locked(Lock);
            if (Detached) return false;
        }
        if (!Reader(Window, view, button)) return false;
        RECT client{};
        if (!GetClientRect(Window, &client)) return false;
        view.Client = rectOf(client);
        RECT bounds{};
        if (button && GetWindowRect(button, &bounds)) {
            MapWindowPoints(nullptr, Window, reinterpret_cast<POINT*>(&bounds), 2);
            view.Button = rectOf(bounds);
        }
        view.ButtonEnabled = button && IsWindowEnabled(button);
        view.ButtonFocused = button && focusedWindow() == button;
        return true;
    }

    template <typename F>
    HRESULT delegate(F call) {
        IAccessible* standard;
        {
            TLocked locked(Lock);
            standard = Standard;
            if (standard) standard->AddRef();
        }
        if (!standard) return E_NOTIMPL;
        const HRESULT result = call(standard);
        standard->Release();
        return result;
    }

    // The client itself goes to the window's standard object, a child is answered here.
    template <typename Self, typename Child>
    HRESULT forChild(const VARIANT& child, Self self, Child answer) {
        long id;
        if (!childOf(child, id)) return E_INVALIDARG;
        if (id == kChildSelf) return delegate(self);
        return guarded([&] {
            TPromptView view;
            HWND button = nullptr;
            if (!read(view, button)) return E_FAIL;
            return answer(view, id, button);
        });
    }

    LONG References = 1;
    HWND Window;
    TPromptViewReader Reader;
    TLock Lock;
    IAccessible* Standard;
    bool Detached = false;
};

// The window's thread enters a single-threaded apartment for the life of the window when it has
// none (the host's thread may never have used COM), so that the object can be handed out.
bool enterApartment(HWND window) {
    const TCoInitializeEx initialise = api().CoInitializeEx;
    if (!initialise) return false;
    const HRESULT result = initialise(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(result)) return false;
    SetPropA(window, kApartmentProperty, reinterpret_cast<HANDLE>(1));
    return true;
}

bool answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, TPromptViewReader reader, LRESULT& result) {
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return false;
    resolveOle();
    const TApi calls = api();
    if (!calls.LresultFromObject || !calls.SysAllocStringLen) return false;
    auto* object = static_cast<TPromptAccessible*>(GetPropA(window, kObjectProperty));
    if (!object) {
        IAccessible* standard = nullptr;
        if (!calls.CreateStdAccessibleObject ||
            FAILED(calls.CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&standard))))
            standard = nullptr;
        object = new (std::nothrow) TPromptAccessible(window, reader, standard);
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
        enterApartment(window))
        answer = calls.LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    if (answer < 0) return false;  // the window's standard answer then
    result = answer;
    return true;
}

// The window is being destroyed: every connection to the object is cut, and an apartment entered
// for the window is left, so the host's thread goes back as it came.
void forgetWindow(HWND window) {
    auto* object = static_cast<TPromptAccessible*>(RemovePropA(window, kObjectProperty));
    const bool apartment = RemovePropA(window, kApartmentProperty) != nullptr;
    const TApi calls = api();
    if (object) {
        object->Detach();
        if (calls.CoDisconnectObject) calls.CoDisconnectObject(static_cast<IAccessible*>(object), 0);
        object->Release();
    }
    if (apartment && calls.CoUninitialize) calls.CoUninitialize();
}

void fireNotice(HWND window, WPARAM notice) {
    resolveUser();
    const TNotifyWinEvent notify = api().NotifyWinEvent;
    if (!notify) return;
    if (notice == 0) {
        notify(EVENT_SYSTEM_DIALOGSTART, window, OBJID_WINDOW, CHILDID_SELF);
    } else if (IsAccessibleChild(static_cast<long>(notice))) {
        notify(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, static_cast<LONG>(notice));
    }
}

}  // namespace

bool AnswerAccessibilityMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, TPromptViewReader reader) {
    try {
        switch (message) {
            case WM_GETOBJECT: {
                LRESULT result = 0;
                if (!answerGetObject(window, wParam, lParam, reader, result)) return false;
                SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
                return true;
            }
            case kNoticeMessage:
                if (lParam != kNoticeMark) return false;
                fireNotice(window, wParam);
                return true;
            case WM_NCDESTROY: forgetWindow(window); return false;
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
