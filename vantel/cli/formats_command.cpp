#include <cstdio>
#include <string>

#include "vantel/cli/commands.hpp"
#include "vantel/core/documents/export_format.hpp"
#include "vantel/core/documents/extra_export_format.hpp"

namespace vantel::cli {

namespace {

template <typename Format>
void print(Format format) {
  std::printf("%s\t%s\t%s\n", std::string(format.id()).c_str(), std::string(format.displayName()).c_str(),
              std::string(format.fileExtension()).c_str());
}

}  // namespace

void formats() {
  for (const auto c : ExportFormat::allCases) print(ExportFormat(c));
  for (const auto c : ExtraExportFormat::allCases) print(ExtraExportFormat(c));
}

}  // namespace vantel::cli
