/*
 * Reads the registry through RegKey objects. openKey opens a key for reading only, and the
 * Win32Key it returns owns the handle and closes it when destroyed. Each query copies the raw
 * bytes and the type into a RegValue and returns the system's result code unchanged. Callers must
 * therefore tell ERROR_MORE_DATA or ERROR_NO_MORE_ITEMS from success themselves.
 */
#include "Win32Registry.h"

#include <windows.h>

#include <vector>

#include "Scoped.h"

namespace platform::win32 {
namespace {

class Win32Key : public RegKey {
public:
    explicit Win32Key(HKEY key) : key_(key) {}

    long queryValue(const std::string& name, std::uint32_t bufferSize, RegValue& out) override {
        std::vector<BYTE> buffer(bufferSize + 1);
        DWORD type = 0;
        // size goes in as the buffer's capacity and comes back as the number of bytes written. A
        // string value's stored terminator stays in the data.
        DWORD size = bufferSize;
        const LONG rc = RegQueryValueExA(key_.get(), name.c_str(), nullptr, &type, buffer.data(), &size);
        if (rc != ERROR_SUCCESS) return rc;
        out.type = type;
        out.data.assign(reinterpret_cast<const char*>(buffer.data()), size);
        return ERROR_SUCCESS;
    }

    long enumSubKey(std::uint32_t index, std::string& out) override {
        // 256 bytes hold the longest key name, 255 characters, plus its terminator. size comes
        // back without the terminator.
        char name[256];
        DWORD size = sizeof name;
        const LONG rc = RegEnumKeyExA(key_.get(), index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (rc != ERROR_SUCCESS) return rc;
        out.assign(name, size);
        return ERROR_SUCCESS;
    }

    long enumValue(std::uint32_t index, std::uint32_t nameBufferSize, std::uint32_t dataBufferSize,
                   std::string& name, RegValue& out) override {
        std::vector<char> nameBuffer(nameBufferSize + 1, '\0');
        std::vector<BYTE> data(dataBufferSize + 1);
        // Both lengths go in as capacities. nameLength comes back in characters without the
        // terminator, and size in data bytes.
        DWORD nameLength = nameBufferSize;
        DWORD size = dataBufferSize;
        DWORD type = 0;
        const LONG rc =
            RegEnumValueA(key_.get(), index, nameBuffer.data(), &nameLength, nullptr, &type, data.data(), &size);
        if (rc != ERROR_SUCCESS) return rc;
        name.assign(nameBuffer.data(), nameLength);
        out.type = type;
        out.data.assign(reinterpret_cast<const char*>(data.data()), size);
        return ERROR_SUCCESS;
    }

private:
    ScopedRegKey key_;
};

HKEY rootKey(RegRoot root) {
    switch (root) {
        case RegRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
        case RegRoot::CurrentUser: return HKEY_CURRENT_USER;
        case RegRoot::DynData: return HKEY_DYN_DATA;
    }
    // A value outside the enumeration falls back to HKEY_LOCAL_MACHINE.
    return HKEY_LOCAL_MACHINE;
}

}  // namespace

std::unique_ptr<RegKey> Win32Registry::openKey(RegRoot root, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(rootKey(root), path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
    return std::make_unique<Win32Key>(key);
}

}  // namespace platform::win32
