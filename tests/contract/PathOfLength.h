#pragma once
// Folders nested so that a file's path reaches a chosen length, for the cases at and around the
// existence probe's limit (the native and the contract tests share it).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/FileSystem.h"

namespace platform::testing {

// Makes `folder` and folders below it so that the last one + "\\" + name is `length` characters
// long; gives that last folder.
inline std::string folderForPath(FileSystem& files, std::string folder, std::size_t length, const std::string& name) {
    const std::size_t wanted = length - 1 - name.size();
    if (!files.createDirectory(folder)) ADD_FAILURE() << "could not make " << folder;
    while (folder.size() + 1 < wanted) {
        const std::size_t room = wanted - folder.size() - 1;  // after the backslash
        // Never leave a remainder too short for a folder of its own.
        const std::size_t part = room <= 60 ? room : (room - 60 < 2 ? 40 : 60);
        folder += "\\" + std::string(part, 'd');
        if (!files.createDirectory(folder)) ADD_FAILURE() << "could not make " << folder;
    }
    EXPECT_EQ(wanted, folder.size());
    return folder;
}

}  // namespace platform::testing
