#include "vantel/core/importers/clr_importer.hpp"

#include <algorithm>

#include "vantel/core/color/platform_color_bridge.hpp"

namespace vantel::CLRImporter {

const char* CLRError::what() const noexcept {
  switch (value) {
    case loadFailed: return "Could not load CLR color list.";
    case emptyList: return "Color list contains no colors.";
  }
  return "Could not load CLR color list.";
}

ImportResult importPalette(const platform::URL& url) {
  const std::string baseName = url.deletingPathExtension().lastPathComponent();
  const auto list = platform::ColorList::open(baseName, url.path());
  if (!list) throw CLRError(CLRError::loadFailed);
  return importPalette(*list, baseName);
}

ImportResult importPalette(const platform::ColorList& list, const std::string& sourceName) {
  return importPalette(list, sourceName, ImportOptions{});
}

ImportResult importPalette(const platform::ColorList& list, const std::string& sourceName,
                           const ImportOptions& options) {
  // A list may hold only its first colours, but it counts them all.
  if (list.keyCount() == 0) throw CLRError(CLRError::emptyList);
  const std::vector<std::string>& keys = list.allKeys();
  std::vector<PaletteColor> colors;
  colors.reserve(std::min(list.colorCount(), options.maximumColors));
  for (std::size_t i = 0; i < keys.size() && colors.size() < options.maximumColors; ++i)
    if (const auto& color = list.colorAt(i)) colors.push_back(ColorEngine::paletteColor(*color, keys[i]));
  const auto count = static_cast<std::int64_t>(list.colorCount());

  std::string name = sourceName;
  if (name.empty()) name = list.name() ? *list.name() : std::string("Imported");
  Palette palette(std::move(name), std::move(colors));
  return ImportResult{std::move(palette), "CLR", count};
}

}  // namespace vantel::CLRImporter
