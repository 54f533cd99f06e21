#include <cstdio>
#include <string>

#include "vantel/cli/commands.hpp"
#include "vantel/core/documents/export_format.hpp"

namespace vantel::cli {

void formats() {
  for (const auto c : ExportFormat::allCases) {
    const ExportFormat format = c;
    std::printf("%s\t%s\t%s\n", std::string(format.id()).c_str(), std::string(format.displayName()).c_str(),
                std::string(format.fileExtension()).c_str());
  }
}

}  // namespace vantel::cli
