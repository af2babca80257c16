// A fresh data folder per test (the save store writes there), removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/save/DataManager.h"

namespace test_support {

// Gives a test its own data folder for as long as the object lives: construction makes a uniquely
// named directory and points game::DataManager at it, and destruction deletes the whole tree. It
// has to exist before the code under test touches the save store. Copying is deleted because two
// owners would remove the same folder.
class TempDataDir {
public:
    explicit TempDataDir(const char* tag = "polyrun") {
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
        // mkdtemp writes the unique suffix over the six X's in place, so tmpl has to be a writable
        // buffer.
        char* made = ::mkdtemp(tmpl.data());
        path = made ? made : tmpl;
        game::DataManager::setDataDirectory(path);
    }
    ~TempDataDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the test run.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    std::string saveFolder() const { return path + "/SaveData"; }
    std::string saveFile() const { return saveFolder() + "/save.json"; }
    // Puts raw bytes where the save file goes (damaged-file cases).
    void writeSave(const std::string& bytes) const {
        std::filesystem::create_directories(saveFolder());
        std::ofstream(saveFile(), std::ios::binary | std::ios::trunc) << bytes;
    }

    std::string path;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace test_support
