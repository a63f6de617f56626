// SPDX-License-Identifier: MIT
// A fresh folder for one test, removed with everything in it at the end; small file helpers.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// Each instance owns one new folder under the system temporary folder, made when it is built and
// removed with its contents when it is destroyed.
class TestFolder {
  public:
    TestFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "doors-test-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer must be
        // writable and afterwards holds the path made; a failure throws, so a test never runs
        // without its folder.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TestFolder() {
        std::error_code ec;
        // The error_code overload keeps remove_all from throwing inside a destructor; a removal
        // that fails is ignored.
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            out.push_back(e.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted to let tests compare
        // them with a sorted list.
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    std::string path_;
};

inline void put_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string text_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
