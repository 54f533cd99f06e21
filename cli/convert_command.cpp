#include <cstdio>

#include "cli/commands.hpp"
#include "cli/palette_files.hpp"
#include "cli/terminal_text.hpp"

namespace vantel::cli {

void convert(const std::string& file, const std::string& output, bool force) {
  const ImportResult result = importFile(file);
  savePalette(result.palette, output, force);
  std::printf("%s: %s colors written\n", terminalText(output).c_str(), std::to_string(result.importedCount).c_str());
}

void merge(const std::string& base, const std::vector<std::string>& others, const std::string& output,
           bool removeDuplicates, bool force) {
  Palette merged = importFile(base).palette;
  for (const std::string& other : others) merged.merge(importFile(other).palette, removeDuplicates);
  savePalette(merged, output, force);
  std::printf("%s: %s colors written\n", terminalText(output).c_str(), std::to_string(merged.colors.size()).c_str());
}

}  // namespace vantel::cli
