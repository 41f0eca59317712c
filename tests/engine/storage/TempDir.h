/*
 * Gives a test a scratch directory of its own, with helpers that write and read whole files byte
 * for byte. Check Valid() before using Path(), which is empty when the directory could not be
 * made.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace Engine::Testing {

/// A fresh directory under the system's temporary folder, removed with all it holds at the
/// end of the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "popgrid-test-XXXXXX").string();
        // mkdtemp writes the unique name over the six X's, so it needs a writable buffer.
        if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    ~TempDir() {
        // The error_code form reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code error;
        if (!_path.empty()) std::filesystem::remove_all(_path, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    bool Valid() const { return !_path.empty(); }

private:
    std::filesystem::path _path;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace Engine::Testing
