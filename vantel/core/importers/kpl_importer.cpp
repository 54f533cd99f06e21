#include "vantel/core/importers/kpl_importer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/color/platform_color_bridge.hpp"
#include "vantel/platform/color/color.hpp"
#include "vantel/platform/color/color_space.hpp"
#include "vantel/platform/color/lab_color.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/xml_document.hpp"
#include "vantel/platform/foundation/zip_archive.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::KPLImporter {
namespace {

constexpr std::size_t maximumColorSetBytes = std::size_t{32} << 20;
constexpr std::size_t maximumManifestBytes = std::size_t{1} << 20;
// Profiles are loaded once per name, at most 16 and 4 MiB of them in all (a
// loaded profile keeps its bytes twice, in the space and in Little CMS); a
// set naming more gets sRGB for the rest.
constexpr std::size_t maximumProfiles = 16;
constexpr std::size_t maximumProfileBytes = std::size_t{4} << 20;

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
  std::optional<platform::ColorSpace> load(std::string_view name) {
    const auto file = files_.find(name);
    if (bytesLeft_ == 0) return std::nullopt;
    try {
      const auto bytes = archive_.read(file != files_.end() ? std::string_view(file->second) : name, bytesLeft_);
      if (!bytes) return std::nullopt;
      bytesLeft_ -= bytes->size();
      auto space = platform::ColorSpace::fromICCProfile(*bytes);
      if (space && space->isRGB()) return space;
    } catch (const platform::ZipError&) {
      // A damaged profile is as good as none; what it inflated is not known,
      // so it is counted as all that was left.
      bytesLeft_ = 0;
    }
    return std::nullopt;
  }

  const platform::ZipArchive& archive_;
  std::map<std::string, std::string, std::less<>> files_;
  std::map<std::string, std::optional<platform::ColorSpace>, std::less<>> loaded_;
  std::size_t bytesLeft_ = maximumProfileBytes;
};

PaletteColor srgbColor(std::optional<std::string> name, double r, double g, double b) {
  return PaletteColor(std::move(name), ColorEngine::hex({r, g, b, 1.0}), 1.0, PaletteColorSpace::srgb);
}

// One colour definition as read (RGB, sRGB, CMYK, Lab, XYZ or Gray, as
// Krita writes them: channels 0 to 1, Lab L 0 to 100 with a and b around
// 0), its colour made only for the swatches that are kept.
struct Definition {
  enum class Model { rgb, cmyk, lab, xyz, gray };
  Model model;
  double values[4];
  // An RGB definition's embedded space; none for sRGB.
  const platform::ColorSpace* space = nullptr;
};

// Nothing for other models or values that are missing or not numbers.
std::optional<Definition> definition(const platform::XMLElement& element, bool floatingPoint, Profiles& profiles) {
  using Model = Definition::Model;
  const std::string_view model = element.localName();
  auto read = [&](Model kind, std::initializer_list<std::string_view> names) -> std::optional<Definition> {
    Definition result{kind, {}};
    std::size_t i = 0;
    for (const std::string_view name : names) {
      const auto value = number(element, name);
      if (!value) return std::nullopt;
      result.values[i++] = *value;
    }
    return result;
  };
  if (model == "RGB" || model == "sRGB") {
    auto result = read(Model::rgb, {"r", "g", "b"});
    if (result && model == "RGB") result->space = profiles.rgbSpace(element.attribute("space").value_or(""));
    return result;
  }
  // Krita writes F32 CMYK as 0..100, the other depths as 0..1.
  if (model == "CMYK") {
    auto result = read(Model::cmyk, {"c", "m", "y", "k"});
    if (result && floatingPoint)
      for (double& value : result->values) value /= 100;
    return result;
  }
  if (model == "Lab") {
    auto result = read(Model::lab, {"L", "a", "b"});
    // Older Krita wrote its integer Lab channels as 0..1 (a and b neutral at
    // one half); later ones write L 0..100 and a, b around 0, where all
    // three within 0..1 is as good as black. Black itself (a = b = 0) would
    // be a vivid blue in the older form, and stays black.
    double* v = result ? result->values : nullptr;
    if (v != nullptr && !floatingPoint && std::all_of(v, v + 3, [](double x) { return x >= 0 && x <= 1; }) &&
        (v[1] != 0 || v[2] != 0)) {
      v[0] *= 100;
      v[1] = v[1] * 255 - 128;
      v[2] = v[2] * 255 - 128;
    }
    return result;
  }
  if (model == "XYZ") return read(Model::xyz, {"x", "y", "z"});
  if (model == "Gray") return read(Model::gray, {"g"});
  return std::nullopt;
}

// CIE Lab of an XYZ colour relative to the D50 white, the profile
// connection space that Krita's built-in XYZ space is in.
std::array<double, 3> labFromXYZD50(double x, double y, double z) {
  auto f = [](double t) {
    constexpr double delta = 6.0 / 29;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29;
  };
  const double fx = f(x / 0.9642), fy = f(y / 1.0), fz = f(z / 0.8249);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

PaletteColor definedColor(const Definition& definition, std::optional<std::string> name) {
  const double* v = definition.values;
  switch (definition.model) {
    case Definition::Model::rgb:
      if (definition.space != nullptr)
        return ColorEngine::paletteColor(
            platform::Color::withComponents(*definition.space, std::span<const double>(v, 3), 1.0), std::move(name));
      return srgbColor(std::move(name), v[0], v[1], v[2]);
    case Definition::Model::cmyk:
      return srgbColor(std::move(name), (1 - v[0]) * (1 - v[3]), (1 - v[1]) * (1 - v[3]), (1 - v[2]) * (1 - v[3]));
    case Definition::Model::lab: {
      const auto rgb = platform::sRGBFromLabD50(v[0], v[1], v[2]);
      return srgbColor(std::move(name), rgb[0], rgb[1], rgb[2]);
    }
    case Definition::Model::xyz: {
      const auto lab = labFromXYZD50(v[0], v[1], v[2]);
      const auto rgb = platform::sRGBFromLabD50(lab[0], lab[1], lab[2]);
      return srgbColor(std::move(name), rgb[0], rgb[1], rgb[2]);
    }
    case Definition::Model::gray: return srgbColor(std::move(name), v[0], v[0], v[0]);
  }
  return srgbColor(std::move(name), 0, 0, 0);
}

struct Swatch {
  Definition definition;
  platform::XMLElement entry;
  // Swatches without a position follow the placed ones, in document order.
  std::int64_t row, column;
  std::size_t order;

  bool operator<(const Swatch& other) const {
    return std::tie(row, column, order) < std::tie(other.row, other.column, other.order);
  }
};

// The swatches of one group (the root's or a Group element's), in grid
// order, as many as `colors` has room for; `count` counts them all.
void appendGroup(const platform::XMLElement& group, Profiles& profiles, std::size_t maximumColors,
                 std::vector<PaletteColor>& colors, std::int64_t& count) {
  const std::size_t room = maximumColors - std::min(maximumColors, colors.size());
  std::vector<Swatch> swatches;
  std::size_t order = 0;
  for (const platform::XMLElement entry : group.children()) {
    if (entry.localName() != "ColorSetEntry") continue;
    const bool floatingPoint = entry.attribute("bitdepth") == "F32";
    std::optional<Definition> found;
    std::int64_t row = INT64_MAX, column = INT64_MAX;
    for (const platform::XMLElement child : entry.children()) {
      if (child.localName() == "Position") {
        const auto r = integer(child, "row"), c = integer(child, "column");
        if (r && c) {
          row = *r;
          column = *c;
        }
      } else if (!found) {
        found = definition(child, floatingPoint, profiles);  // the first usable definition
      }
    }
    if (!found) continue;
    ++count;
    if (room == 0) continue;
    swatches.push_back({*found, entry, row, column, order++});
    // Only the first `room` in grid order can be kept, so a group far larger
    // holds no more than twice that at a time.
    if (swatches.size() > room && swatches.size() - room >= room) {
      const auto kept = swatches.begin() + static_cast<std::ptrdiff_t>(room);
      std::nth_element(swatches.begin(), kept, swatches.end());
      swatches.erase(kept, swatches.end());
    }
  }
  std::sort(swatches.begin(), swatches.end());
  if (swatches.size() > room) swatches.erase(swatches.begin() + static_cast<std::ptrdiff_t>(room), swatches.end());
  for (const Swatch& swatch : swatches) {
    std::optional<std::string> name;
    if (const auto text = swatch.entry.attribute("name"); text && !text->empty()) name.emplace(*text);
    colors.push_back(definedColor(swatch.definition, std::move(name)));
  }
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
  return importPalette(data, std::move(sourceName), ImportOptions{});
}

ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options) {
  std::optional<platform::ZipArchive> archive;
  std::optional<platform::Data> colorSet;
  try {
    archive.emplace(platform::ZipArchive::open(data));
    // A small archive inflates to far more work than its own size: the set
    // gets no more room than a file read with the same options.
    colorSet = archive->read("colorset.xml", std::min(maximumColorSetBytes, options.maximumBytes));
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
  colors.reserve(std::min(entries, options.maximumColors));
  std::int64_t imported = 0;
  appendGroup(root, profiles, options.maximumColors, colors, imported);
  for (const platform::XMLElement child : root.children())
    if (child.localName() == "Group") appendGroup(child, profiles, options.maximumColors, colors, imported);

  const std::string_view ownName =
      platform::unicode::trimmingWhitespaceAndNewlines(root.attribute("name").value_or(""));
  Palette palette(ownName.empty() ? std::move(sourceName) : std::string(ownName), std::move(colors));
  return ImportResult{std::move(palette), "KPL", imported};
}

}  // namespace vantel::KPLImporter
