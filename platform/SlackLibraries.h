#pragma once
// The typed outside libraries over anything with the libraries' own raw calls (the loaded entry
// points, or the simulated libraries): every area the calls are handed is a slack copy
// (OutsideArea), and only the advertised part comes back to the caller.
#include <utility>

#include "Libraries.h"
#include "OutsideArea.h"

namespace platform {

// Calls: init(ctn, pn), data(ctn, dad*, sad*, lenc, command*, lenr*, response*), close(ctn) and
// versionString(text*, number), as the card-terminal library exports them.
template <typename Calls>
class SlackCtApiLibrary : public CtApiLibrary {
public:
    template <typename... Args>
    explicit SlackCtApiLibrary(Args&&... args) : calls_(std::forward<Args>(args)...) {}

    std::int8_t init(std::uint16_t ctn, std::uint16_t port) override { return calls_.init(ctn, port); }
    std::int8_t data(std::uint16_t ctn, std::uint8_t& destination, std::uint8_t& source, std::uint16_t commandLength,
                     const std::uint8_t* command, std::uint16_t& responseLength, std::uint8_t* response) override {
        OutsideArea dad(destination), sad(source), lenc(command, commandLength), lenr(responseLength);
        OutsideArea answer(response, responseLength);
        const std::int8_t result =
            calls_.data(ctn, dad.as<std::uint8_t>(), sad.as<std::uint8_t>(), commandLength, lenc.as<std::uint8_t>(),
                        lenr.as<std::uint16_t>(), answer.as<std::uint8_t>());
        dad.copyToValue(destination);
        sad.copyToValue(source);
        lenr.copyToValue(responseLength);
        answer.copyTo(response);
        return result;
    }
    std::int8_t close(std::uint16_t ctn) override { return calls_.close(ctn); }
    void versionString(char* text, std::size_t size, std::uint32_t number) override {
        OutsideArea area(text, size);
        calls_.versionString(area.as<char>(), number);
        area.copyTo(text);
    }

protected:
    Calls calls_;
};

// Calls: open(handle*, name*, version*, reserved1*, reserved2*, errorLength*, error*),
// cardAvailable(handle, errorLength*, error*) and close(handle, errorLength*, error*), as the ZKA
// signature library exports them.
template <typename Calls>
class SlackZkaLibrary : public ZkaLibrary {
public:
    template <typename... Args>
    explicit SlackZkaLibrary(Args&&... args) : calls_(std::forward<Args>(args)...) {}

    std::int32_t open(std::uint32_t& readerHandle, char* readerName, char* versionText, char* reserved1,
                      char* reserved2, std::uint32_t& errorLength, std::uint8_t* errorBytes) override {
        OutsideArea handle(readerHandle), name(readerName, kAreaSize), version(versionText, kAreaSize);
        OutsideArea first(reserved1, kAreaSize), second(reserved2, kAreaSize), length(errorLength);
        OutsideArea error(errorBytes, kAreaSize);
        const std::int32_t result =
            calls_.open(handle.as<std::uint32_t>(), name.as<char>(), version.as<char>(), first.as<char>(),
                        second.as<char>(), length.as<std::uint32_t>(), error.as<std::uint8_t>());
        handle.copyToValue(readerHandle);
        name.copyTo(readerName);
        version.copyTo(versionText);
        first.copyTo(reserved1);
        second.copyTo(reserved2);
        length.copyToValue(errorLength);
        error.copyTo(errorBytes);
        return result;
    }
    std::int32_t cardAvailable(std::uint32_t readerHandle, std::uint32_t& errorLength,
                               std::uint8_t* errorBytes) override {
        OutsideArea length(errorLength), error(errorBytes, kAreaSize);
        const std::int32_t result =
            calls_.cardAvailable(readerHandle, length.as<std::uint32_t>(), error.as<std::uint8_t>());
        length.copyToValue(errorLength);
        error.copyTo(errorBytes);
        return result;
    }
    std::int32_t close(std::uint32_t readerHandle, std::uint32_t& errorLength, std::uint8_t* errorBytes) override {
        OutsideArea length(errorLength), error(errorBytes, kAreaSize);
        const std::int32_t result = calls_.close(readerHandle, length.as<std::uint32_t>(), error.as<std::uint8_t>());
        length.copyToValue(errorLength);
        error.copyTo(errorBytes);
        return result;
    }

protected:
    Calls calls_;
};

}  // namespace platform
