/*
 * Implements the prompt's IAccessible object. Calls about the client itself (child id self) go to
 * the window's standard accessible object. Calls about the children are answered from a fresh view
 * read through TPromptViewSource, completed with the window's client rectangle and the button's
 * rectangle, enabled and focused state. Each child answer goes through forChild, which checks the
 * id, reads the view and runs the answer inside guarded, so no exception escapes. Detach drops the
 * standard object and makes every later read fail, and the last Release detaches before deleting.
 */
#include "PinviewAccessibleObject.h"

#include <new>
#include <string>

#include "PinviewLayout.h"

namespace pinview {
namespace {

// The prompt's role, state, navigation and child constants are handed to clients as they are, so
// these checks keep each one equal to the system's value.
static_assert(kRoleStaticText == ROLE_SYSTEM_STATICTEXT && kRolePushButton == ROLE_SYSTEM_PUSHBUTTON);
static_assert(kStateUnavailable == STATE_SYSTEM_UNAVAILABLE && kStateFocused == STATE_SYSTEM_FOCUSED &&
              kStateReadOnly == STATE_SYSTEM_READONLY && kStateFocusable == STATE_SYSTEM_FOCUSABLE);
static_assert(kNavigateNext == NAVDIR_NEXT && kNavigatePrevious == NAVDIR_PREVIOUS &&
              kNavigateFirstChild == NAVDIR_FIRSTCHILD && kNavigateLastChild == NAVDIR_LASTCHILD);
static_assert(kChildSelf == CHILDID_SELF);

// True for the client itself or one of the prompt's children, with the id in `id`. A variant of
// any type but VT_I4 is refused without touching `id`.
bool childOf(const VARIANT& child, long& id) {
    if (child.vt != VT_I4) return false;
    id = child.lVal;
    return id == kChildSelf || IsAccessibleChild(id);
}

void setChild(VARIANT* out, long id) {
    out->vt = VT_I4;
    out->lVal = id;
}

// Builds a BSTR through the looked-up SysAllocStringLen, so it gives E_FAIL when that entry was
// not found. An empty text skips the conversion and yields a BSTR of length zero.
HRESULT makeString(TAccessibleEntries& entries, const std::string& text, BSTR* out) {
    const SysAllocStringLenFunction allocate = entries.Functions().SysAllocStringLen;
    if (!allocate) return E_FAIL;
    std::wstring wide;
    if (!text.empty()) {
        // The labels draw with the ANSI functions: the system's ANSI code page gives the characters.
        const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        // The first call only measures; a result of zero or less means the bytes could not be
        // converted.
        if (length <= 0) return E_FAIL;
        wide.resize(static_cast<std::size_t>(length));
        // The second call fills the buffer sized by the first, so no terminator is added or
        // counted.
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    }
    *out = allocate(wide.data(), static_cast<UINT>(wide.size()));
    // A null BSTR from the allocator is reported as out of memory.
    return *out ? S_OK : E_OUTOFMEMORY;
}

TRectI rectOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// No exception leaves a method of the object.
template <typename F>
HRESULT guarded(F body) {
    try {
        return body();
    } catch (...) {
        // Every exception, whatever its type, is reported as E_OUTOFMEMORY.
        return E_OUTOFMEMORY;
    }
}

// The prompt's client object. Its calls may come on any thread (a client in the same apartment
// calls it directly), so it reads the prompt only through the reader and sends nothing but what
// the window's own object does.
//
// Locks: its own, held only to read or swap the standard object; none is held while the source
// is read (which takes the window's lock) or the standard object is called.
class TPromptAccessibleObject final : public TPromptAccessible {
public:
    // `standard` comes with a reference that this object owns and gives up in Detach; `source` and
    // `entries` are held by reference, not owned.
    TPromptAccessibleObject(HWND window, TPromptViewSource& source, TAccessibleEntries& entries, IAccessible* standard)
        : Window(window), Source(source), Entries(entries), Standard(standard) {}

    // Swaps the standard object out under the lock and releases it only after the lock is let go.
    // A second Detach finds null and releases nothing.
    void Detach() override {
        IAccessible* standard;
        {
            TLocked locked(Lock);
            Detached = true;
            standard = Standard;
            Standard = nullptr;
        }
        if (standard) standard->Release();
    }

    // All three interfaces get the same pointer, since IAccessible derives from IDispatch and
    // IUnknown.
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
    // `left` is kept in a local before the delete, so nothing of the object is touched afterwards.
    // Detaching first gives back the standard object's reference.
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&References);
        if (left == 0) {
            Detach();
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // The IDispatch members offer no type information and refuse late-bound calls.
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

    // Only the standard object knows the parent; without it the answer is E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        return delegate([&](IAccessible* s) { return s->get_accParent(parent); });
    }
    // The count is fixed, not read from the view, so it is the same after Detach.
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = kAccessibleChildCount;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        long id;
        // Only a child id has an element here; the client itself or an unknown id is an invalid
        // argument.
        if (!childOf(child, id) || id == kChildSelf) return E_INVALIDARG;
        return S_FALSE;  // the children are simple elements of this object
    }
    // The output is cleared first, so every failure, E_INVALIDARG for a bad child included, leaves
    // null behind.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        return forChild(child, [&](IAccessible* s) { return s->get_accName(child, name); },
                        [&](const TPromptView& view, long id, HWND) { return makeString(Entries, AccessibleName(view, id), name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        // Children have no value, description, help or shortcut, so they answer
        // DISP_E_MEMBERNOTFOUND through noMember, while the client itself is asked of the standard
        // object.
        return forChild(child, [&](IAccessible* s) { return s->get_accValue(child, value); }, noMember);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!description) return E_POINTER;
        *description = nullptr;
        return forChild(child, [&](IAccessible* s) { return s->get_accDescription(child, description); }, noMember);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        // Emptied before anything else, so any failure hands back VT_EMPTY.
        variantInitialise(role);
        return forChild(child, [&](IAccessible* s) { return s->get_accRole(child, role); },
                        [&](const TPromptView&, long id, HWND) {
                            // The role goes back as a VT_I4 variant through setChild, which only
                            // sets the type and the long.
                            setChild(role, AccessibleRole(id));
                            return S_OK;
                        });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        variantInitialise(state);
        return forChild(child, [&](IAccessible* s) { return s->get_accState(child, state); },
                        [&](const TPromptView& view, long id, HWND) {
                            // The state bits are passed as a long with the same bits.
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
        // Both outputs are required, and both are cleared before the call is answered.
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
        variantInitialise(focus);
        // The view is read only to learn the button handle and to fail once detached. The focus
        // itself comes from the owning thread's GUI info, so a client on another thread sees the
        // prompt's focus.
        return guarded([&] {
            TPromptView view;
            HWND button = nullptr;
            if (!read(view, button)) return E_FAIL;
            const HWND focused = focusedWindow();
            // The button is checked before the window. Focus anywhere else, or no focus found at
            // all, gives S_FALSE with the variant left empty.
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
        variantInitialise(selection);
        return S_FALSE;  // nothing here can be selected
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!action) return E_POINTER;
        *action = nullptr;
        return forChild(child, [&](IAccessible* s) { return s->get_accDefaultAction(child, action); },
                        [&](const TPromptView&, long id, HWND) {
                            // The verb of every push button; not one of the prompt's own texts.
                            return id == kChildCancel ? makeString(Entries, "Press", action) : DISP_E_MEMBERNOTFOUND;
                        });
    }
    // Children cannot be selected, so for them the answer is DISP_E_MEMBERNOTFOUND.
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return forChild(child, [&](IAccessible* s) { return s->accSelect(flags, child); }, noMember);
    }
    // A child's bounds are in client coordinates, so the client origin on the screen is added.
    // Bounds at Left 10, Top 20 in a client whose origin is at screen point (300, 200) give left
    // 310 and top 220, while width and height stay as they are.
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        return forChild(child, [&](IAccessible* s) { return s->accLocation(left, top, width, height, child); },
                        [&](const TPromptView& view, long id, HWND) {
                            const auto bounds = AccessibleBounds(view, id);
                            // A child without bounds in the view answers S_FALSE, with all four
                            // outputs left at zero.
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
    // No view is read: NavigateChildren decides from the ids alone. A direction it does not handle
    // goes to the standard object, and a handled move with no target answers S_FALSE.
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        variantInitialise(end);
        long from;
        // `start` must be the client or a child; its id is where NavigateChildren moves from.
        if (!childOf(start, from)) return E_INVALIDARG;
        const TNavigation move = NavigateChildren(from, direction);
        if (!move.Handled) return delegate([&](IAccessible* s) { return s->accNavigate(direction, start, end); });
        if (!move.Target) return S_FALSE;
        setChild(end, *move.Target);
        return S_OK;
    }
    // `x` and `y` are screen coordinates and are mapped into the client before ChildAtPoint. A
    // point over no child answers S_FALSE, with `hit` left empty.
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        variantInitialise(hit);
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
                            // Only the Cancel child has an action; a label answers
                            // DISP_E_MEMBERNOTFOUND.
                            if (id != kChildCancel) return DISP_E_MEMBERNOTFOUND;
                            if (!view.ButtonEnabled) return E_FAIL;  // a disabled button takes no click
                            // Posted, not sent, so a caller on another thread never waits on the
                            // window's thread. The WM_COMMAND carries the button's id, BN_CLICKED
                            // and the button's handle.
                            return PostMessageA(Window, WM_COMMAND, MAKEWPARAM(kCancelButtonId, BN_CLICKED),
                                                reinterpret_cast<LPARAM>(button))
                                       ? S_OK
                                       : E_FAIL;
                        });
    }
    // Names and values cannot be set, on the client or on any child.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }

private:
    // Clears both the type and the long, so an out variant carries no stale bits.
    static void variantInitialise(VARIANT* v) {
        v->vt = VT_EMPTY;
        v->lVal = 0;
    }
    static HRESULT noMember(const TPromptView&, long, HWND) { return DISP_E_MEMBERNOTFOUND; }

    // Gives the focus of the GUI thread that owns the window, read without a message. The result
    // is null when GetGUIThreadInfo was not found, when the call fails, or when that thread has no
    // focus.
    HWND focusedWindow() {
        const GetGuiThreadInfoFunction threadInfo = Entries.Functions().GetGuiThreadInfo;
        if (!threadInfo) return nullptr;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return threadInfo(GetWindowThreadProcessId(Window, nullptr), &info) ? info.hwndFocus : nullptr;
    }

    // What the prompt shows now, completed with what the window itself tells without a message.
    bool read(TPromptView& view, HWND& button) {
        {
            TLocked locked(Lock);
            // Once detached, every read fails, so every child answer and get_accFocus give E_FAIL.
            if (Detached) return false;
        }
        if (!Source.ReadView(Window, view, button)) return false;
        RECT client{};
        // The client rectangle is always replaced with the window's own.
        if (!GetClientRect(Window, &client)) return false;
        view.Client = rectOf(client);
        RECT bounds{};
        // The button's screen rectangle is mapped into the window's client coordinates as its two
        // corner points. Without a button, or when its rectangle cannot be read, view.Button keeps
        // what the source left there.
        if (button && GetWindowRect(button, &bounds)) {
            MapWindowPoints(nullptr, Window, reinterpret_cast<POINT*>(&bounds), 2);
            view.Button = rectOf(bounds);
        }
        // Without a button, the view's button is neither enabled nor focused.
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
        // An id that is neither the client nor a child is rejected before anything is read.
        if (!childOf(child, id)) return E_INVALIDARG;
        if (id == kChildSelf) return delegate(self);
        // Each child answer reads a fresh view, so it gives what the prompt shows at the moment of
        // the call.
        return guarded([&] {
            TPromptView view;
            HWND button = nullptr;
            if (!read(view, button)) return E_FAIL;
            return answer(view, id, button);
        });
    }

    // Starts at one, the reference Create hands out.
    LONG References = 1;
    HWND Window;
    TPromptViewSource& Source;
    TAccessibleEntries& Entries;
    TLock Lock;
    // The owned reference to the standard object, read and swapped only under Lock; it is null
    // when none was given or after Detach.
    IAccessible* Standard;
    // Set by Detach and never cleared.
    bool Detached = false;
};

}  // namespace

TPromptAccessible* TPromptAccessible::Create(HWND window, TPromptViewSource& source, TAccessibleEntries& entries,
                                             IAccessible* standard) {
    // A failed allocation gives null instead of an exception.
    return new (std::nothrow) TPromptAccessibleObject(window, source, entries, standard);
}

}  // namespace pinview
