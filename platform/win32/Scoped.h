#pragma once
// One family of owners for everything the programs and the library acquire from the system: kernel
// handles, find handles, libraries, registry keys, GDI objects, device contexts, selections, window
// stations and desktops. Each owner releases what it holds when it goes; copying is deleted, moving
// hands the object on. Releasing keeps GetLastError, so an owner going out of scope never changes the
// error a caller is about to read.
#include <windows.h>

#include <utility>

namespace platform::win32 {

// Traits: Value, none() (what "holds nothing" is stored as), valid(v) and release(v).
template <typename Traits>
class Scoped {
public:
    using Value = typename Traits::Value;

    Scoped() = default;
    explicit Scoped(Value value) : value_(value) {}
    ~Scoped() { reset(); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;
    Scoped(Scoped&& other) noexcept : value_(std::exchange(other.value_, Traits::none())) {}
    Scoped& operator=(Scoped&& other) noexcept {
        if (this != &other) reset(std::exchange(other.value_, Traits::none()));
        return *this;
    }

    bool valid() const { return Traits::valid(value_); }
    explicit operator bool() const { return valid(); }
    Value get() const { return value_; }
    // Gives up ownership without releasing.
    Value release() { return std::exchange(value_, Traits::none()); }
    void reset(Value value = Traits::none()) {
        if (Traits::valid(value_)) {
            const DWORD error = GetLastError();
            Traits::release(value_);
            SetLastError(error);
        }
        value_ = value;
    }

private:
    Value value_ = Traits::none();
};

// A pointer-like handle type whose only invalid value is null, released by Release.
template <typename T, auto Release>
struct NullInvalid {
    using Value = T;
    static Value none() { return nullptr; }
    static bool valid(Value value) { return value != nullptr; }
    static void release(Value value) { Release(value); }
};

// Kernel objects: NULL and INVALID_HANDLE_VALUE both count as none.
struct KernelHandleTraits {
    using Value = HANDLE;
    static Value none() { return nullptr; }
    static bool valid(Value value) { return value != nullptr && value != INVALID_HANDLE_VALUE; }
    static void release(Value value) { CloseHandle(value); }
};

// FindFirstFileA answers INVALID_HANDLE_VALUE for nothing found.
struct FindHandleTraits {
    using Value = HANDLE;
    static Value none() { return INVALID_HANDLE_VALUE; }
    static bool valid(Value value) { return value != nullptr && value != INVALID_HANDLE_VALUE; }
    static void release(Value value) { FindClose(value); }
};

inline void deleteGdiObject(HGDIOBJ object) { DeleteObject(object); }
inline void deleteDc(HDC dc) { DeleteDC(dc); }
inline void closeKey(HKEY key) { RegCloseKey(key); }
inline void closeWindowStation(HWINSTA station) { CloseWindowStation(station); }
inline void closeDesktop(HDESK desktop) { CloseDesktop(desktop); }
inline void freeLibrary(HMODULE module) { FreeLibrary(module); }

using ScopedHandle = Scoped<KernelHandleTraits>;
using ScopedFind = Scoped<FindHandleTraits>;
using ScopedRegKey = Scoped<NullInvalid<HKEY, closeKey>>;
// A GDI object made by CreateXxx or LoadBitmap, deleted with DeleteObject.
template <typename T>
using ScopedGdiObject = Scoped<NullInvalid<T, deleteGdiObject>>;
using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;
// A device context made by CreateCompatibleDC or CreateDC, deleted with DeleteDC.
using ScopedMemoryDc = Scoped<NullInvalid<HDC, deleteDc>>;
// Closing a desktop that a thread still uses fails harmlessly; the handle then stays open.
using ScopedWindowStation = Scoped<NullInvalid<HWINSTA, closeWindowStation>>;
using ScopedDesktop = Scoped<NullInvalid<HDESK, closeDesktop>>;

// A loaded library, freed with FreeLibrary.
class ScopedLibrary : public Scoped<NullInvalid<HMODULE, freeLibrary>> {
public:
    using Scoped::Scoped;
    // The entry point's address, or null when the library does not export it.
    const void* entry(const char* name) const {
        return valid() ? reinterpret_cast<const void*>(GetProcAddress(get(), name)) : nullptr;
    }
};

// A window's device context from GetDC, given back with ReleaseDC.
class ScopedWindowDc {
public:
    explicit ScopedWindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ScopedWindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    ScopedWindowDc(const ScopedWindowDc&) = delete;
    ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;
    HDC get() const { return dc_; }
    bool valid() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a device context and selects the previous one back at the end.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~ScopedSelection() {
        if (selected()) SelectObject(dc_, previous_);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;
    bool selected() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace platform::win32
