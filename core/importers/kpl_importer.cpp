#include "vantel/core/importers/kpl_importer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/color/platform_color_bridge.hpp"
#include "vantel/platform/appkit/color.hpp"
#include "vantel/platform/appkit/color_space.hpp"
#include "vantel/platform/appkit/lab_color.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/xml_document.hpp"
#include "vantel/platform/foundation/zip_archive.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::KPLImporter {
namespace {

constexpr std::size_t maximumColorSetBytes = std::size_t{32} << 20;
constexpr std::size_t maximumManifestBytes = std::size_t{1} << 20;
constexpr std::size_t maximumProfileBytes = std::size_t{4} << 20;
// Profiles are loaded once per name; a set naming more gets sRGB for the rest.
constexpr std::size_t maximumProfiles = 16;

// Krita's own sRGB profiles (and Little CMS's built-in one) need no
// conversion, embedded or not.
bool isBuiltInSRGB(std::string_view name) {
  return name.empty() || name == "sRGB-elle-V2-srgbtrc.icc" || name == "sRGB-elle-V4-srgbtrc.icc" ||
         name == "sRGB built-in" || name == "sRGB built-in - (lcms internal)" || name == "sRGB IEC61966-2.1";
}

std::optional<double> number(const platform::XMLElement& element, std::string_view name) {
  auto text = element.attribute(name);
  if (!text) return std::nullopt;
  while (!text->empty() && text->front() == ' ') text->remove_prefix(1);
  while (!text->empty() && text->back() == ' ') text->remove_suffix(1);
  double value;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> integer(const platform::XMLElement& element, std::string_view name) {
  const auto text = element.attribute(name);
  if (!text) return std::nullopt;
  std::int64_t value;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size() || value < 0) return std::nullopt;
  return value;
}

// The archive's ICC profiles by the names colours give them: profiles.xml
// maps names to entries; a name without a mapping may be an entry itself.
class Profiles {
 public:
  explicit Profiles(const platform::ZipArchive& archive) : archive_(archive) {
    try {
      const auto manifest = archive.read("profiles.xml", maximumManifestBytes);
      if (!manifest) return;
      const platform::XMLDocument document = platform::XMLDocument::parse(*manifest);
      for (const platform::XMLElement profile : document.root().children()) {
        const auto name = profile.attribute("name");
        const auto file = profile.attribute("filename");
        if (profile.localName() == "Profile" && name && file) files_.emplace(*name, *file);
      }
    } catch (const platform::ZipError&) {
    } catch (const platform::XMLError&) {  // a damaged manifest leaves the names as entry names
    }
  }

  /// The embedded space of that name; nothing for sRGB, or when the archive
  /// has no usable RGB profile of that name.
  const platform::ColorSpace* rgbSpace(std::string_view name) {
    if (isBuiltInSRGB(name)) return nullptr;
    auto found = loaded_.find(name);
    if (found == loaded_.end()) {
      if (loaded_.size() >= maximumProfiles) return nullptr;
      found = loaded_.emplace(std::string(name), load(name)).first;
    }
    return found->second ? &*found->second : nullptr;
  }

 private:
  std::optional<platform::ColorSpace> load(std::string_view name) const {
    const auto file = files_.find(name);
    try {
      const auto bytes =
          archive_.read(file != files_.end() ? std::string_view(file->second) : name, maximumProfileBytes);
      if (!bytes) return std::nullopt;
      auto space = platform::ColorSpace::fromICCProfile(*bytes);
      if (space && space->isRGB()) return space;
    } catch (const platform::ZipError&) {  // a damaged profile is as good as none
    }
    return std::nullopt;
  }

  const platform::ZipArchive& archive_;
  std::map<std::string, std::string, std::less<>> files_;
  std::map<std::string, std::optional<platform::ColorSpace>, std::less<>> loaded_;
};

PaletteColor srgbColor(std::optional<std::string> name, double r, double g, double b) {
  return PaletteColor(std::move(name), ColorEngine::hex({r, g, b, 1.0}), 1.0, PaletteColorSpace::srgb);
}

// One colour definition (RGB, sRGB, CMYK, Lab or Gray, as Krita writes
// them: channels 0 to 1, Lab L 0 to 100 with a and b around 0); nothing for
// other models or values that are missing or not numbers.
std::optional<PaletteColor> definedColor(const platform::XMLElement& definition, const std::optional<std::string>& name,
                                         Profiles& profiles) {
  const std::string_view model = definition.localName();
  if (model == "RGB" || model == "sRGB") {
    const auto r = number(definition, "r"), g = number(definition, "g"), b = number(definition, "b");
    if (!r || !g || !b) return std::nullopt;
    if (model == "RGB")
      if (const platform::ColorSpace* space = profiles.rgbSpace(definition.attribute("space").value_or(""))) {
        const double components[] = {*r, *g, *b};
        return ColorEngine::paletteColor(platform::Color::withComponents(*space, components, 1.0), name);
      }
    return srgbColor(name, *r, *g, *b);
  }
  if (model == "CMYK") {
    const auto c = number(definition, "c"), m = number(definition, "m"), y = number(definition, "y"),
               k = number(definition, "k");
    if (!c || !m || !y || !k) return std::nullopt;
    return srgbColor(name, (1 - *c) * (1 - *k), (1 - *m) * (1 - *k), (1 - *y) * (1 - *k));
  }
  if (model == "Lab") {
    const auto l = number(definition, "L"), a = number(definition, "a"), b = number(definition, "b");
    if (!l || !a || !b) return std::nullopt;
    const auto rgb = platform::sRGBFromLabD50(*l, *a, *b);
    return srgbColor(name, rgb[0], rgb[1], rgb[2]);
  }
  if (model == "Gray") {
    const auto v = number(definition, "g");
    if (!v) return std::nullopt;
    return srgbColor(name, *v, *v, *v);
  }
  return std::nullopt;
}

struct Swatch {
  PaletteColor color;
  // Swatches without a position follow the placed ones, in document order.
  std::int64_t row, column;
};

// The swatches of one group (the root's or a Group element's), in grid order.
void appendGroup(const platform::XMLElement& group, Profiles& profiles, std::vector<PaletteColor>& colors) {
  std::vector<Swatch> swatches;
  for (const platform::XMLElement entry : group.children()) {
    if (entry.localName() != "ColorSetEntry") continue;
    std::optional<std::string> name;
    if (const auto text = entry.attribute("name"); text && !text->empty()) name.emplace(*text);
    std::optional<PaletteColor> color;
    std::int64_t row = INT64_MAX, column = INT64_MAX;
    for (const platform::XMLElement child : entry.children()) {
      if (child.localName() == "Position") {
        const auto r = integer(child, "row"), c = integer(child, "column");
        if (r && c) {
          row = *r;
          column = *c;
        }
      } else if (!color) {
        color = definedColor(child, name, profiles);  // the first usable definition
      }
    }
    if (color) swatches.push_back({std::move(*color), row, column});
  }
  // Sorting indices moves each colour once.
  std::vector<std::uint32_t> order(swatches.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const Swatch &x = swatches[a], &y = swatches[b];
    return x.row != y.row ? x.row < y.row : x.column < y.column;
  });
  for (const std::uint32_t i : order) colors.push_back(std::move(swatches[i].color));
}

}  // namespace

const char* KPLError::what() const noexcept {
  switch (value) {
    case invalidArchive: return "KPL file is not a readable zip archive.";
    case missingColorSet: return "KPL file has no colorset.xml.";
    case invalidXML: return "KPL color set is not readable XML.";
    case notColorSet: return "KPL color set has no ColorSet root.";
    case tooLarge: return "KPL file is too large to read.";
  }
  return "KPL file is not a readable zip archive.";
}

ImportResult importPalette(const platform::URL& url) {
  const platform::Data data = platform::readFile(url);
  return importPalette(data, url.deletingPathExtension().lastPathComponent());
}

ImportResult importPalette(const platform::Data& data, std::string sourceName) {
  std::optional<platform::ZipArchive> archive;
  std::optional<platform::Data> colorSet;
  try {
    archive.emplace(platform::ZipArchive::open(data));
    colorSet = archive->read("colorset.xml", maximumColorSetBytes);
  } catch (const platform::ZipError& error) {
    const bool large =
        error.value == platform::ZipError::tooManyEntries || error.value == platform::ZipError::entryTooLarge;
    throw KPLError(large ? KPLError::tooLarge : KPLError::invalidArchive);
  }
  if (!colorSet) throw KPLError(KPLError::missingColorSet);

  std::optional<platform::XMLDocument> document;
  try {
    document.emplace(platform::XMLDocument::parse(*colorSet));
  } catch (const platform::XMLError& error) {
    throw KPLError(error.value == platform::XMLError::limitExceeded ? KPLError::tooLarge : KPLError::invalidXML);
  }
  const platform::XMLElement root = document->root();
  // Krita writes "ColorSet"; its format description spells it "Colorset".
  if (root.localName() != "ColorSet" && root.localName() != "Colorset") throw KPLError(KPLError::notColorSet);

  Profiles profiles(*archive);
  std::vector<PaletteColor> colors;
  std::size_t entries = 0;
  for (const platform::XMLElement child : root.children()) {
    entries += child.localName() == "ColorSetEntry";
    if (child.localName() == "Group")
      for (const platform::XMLElement entry : child.children()) entries += entry.localName() == "ColorSetEntry";
  }
  colors.reserve(entries);
  appendGroup(root, profiles, colors);
  for (const platform::XMLElement child : root.children())
    if (child.localName() == "Group") appendGroup(child, profiles, colors);

  const std::string_view ownName =
      platform::unicode::trimmingWhitespaceAndNewlines(root.attribute("name").value_or(""));
  Palette palette(ownName.empty() ? std::move(sourceName) : std::string(ownName), std::move(colors));
  const auto imported = static_cast<std::int64_t>(palette.colors.size());
  return ImportResult{std::move(palette), "KPL", imported};
}

}  // namespace vantel::KPLImporter
