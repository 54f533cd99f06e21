#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "vantel/platform/foundation/data.hpp"

/// Skips the test when `path` is missing, or fails it when CI is set:
/// there, losing the shared samples or tools must not go unnoticed.
#define VANTEL_REQUIRE_PATH(path)                                                                \
  do {                                                                                           \
    if (!std::filesystem::exists(path)) {                                                        \
      if (std::getenv("CI") != nullptr) GTEST_FAIL() << (path) << " is missing, and CI is set";  \
      GTEST_SKIP() << (path) << " is missing (the shared samples are not beside this checkout)"; \
    }                                                                                            \
  } while (false)

namespace vantel::test {

inline platform::Data bytes(std::string_view text) { return platform::Data(text.begin(), text.end()); }
inline std::string text(const platform::Data& data) { return std::string(data.begin(), data.end()); }

/// A fresh empty folder under the system's temporary folder, removed with
/// everything in it when the value goes.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  /// The names of the entries in the folder, sorted.
  std::string listing() const;

 private:
  std::string path_;
};

void writeText(const std::string& path, std::string_view text);
std::string readText(const std::string& path);

}  // namespace vantel::test
