#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace vantel::test {

/// Runs a test under a decimal-comma locale (skipped when none is
/// installed) and puts the previous locale back afterwards.
class DecimalCommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
      if (std::setlocale(LC_ALL, name) != nullptr) return;
    GTEST_SKIP() << "no decimal-comma locale is installed (scripts/install-deps.sh makes de_DE.UTF-8)";
  }
  void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

  /// Runs `work` under the "C" locale, for a reference to compare with,
  /// then returns to the decimal-comma one.
  template <typename Work>
  auto underClassicLocale(Work work) {
    const std::string current = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    auto result = work();
    std::setlocale(LC_ALL, current.c_str());
    return result;
  }

 private:
  std::string previous_;
};

}  // namespace vantel::test
