#pragma once

#include <cstdio>
#include <string>

// How an extension entry reports: one line on stderr, and for a usage error
// the usage text after it.
namespace vantel::platform::extension {

inline int reportFailure(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  return 1;
}

inline int reportUsageError(const char* program, const char* usage, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n%s", program, message.c_str(), usage);
  return 2;
}

}  // namespace vantel::platform::extension
