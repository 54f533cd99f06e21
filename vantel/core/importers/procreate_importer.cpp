#include "vantel/core/importers/procreate_importer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/color/platform_color_bridge.hpp"
#include "vantel/platform/color/color.hpp"
#include "vantel/platform/color/color_space.hpp"
#include "vantel/platform/foundation/decoding_error.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/json_reader.hpp"
#include "vantel/platform/foundation/zip_archive.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::ProcreateImporter {
namespace {

using platform::JSONNode;

// simdjson needs some fifteen times the text while it parses.
constexpr std::size_t maximumJSONBytes = std::size_t{4} << 20;
// Procreate's palettes hold 30 slots; far more is no palette it wrote.
constexpr std::size_t maximumSlots = std::size_t{1} << 16;
// Procreate 5 embeds the ICC profile of the swatches' colour space; a file
// lists one, rarely two.
constexpr std::size_t maximumProfiles = 16;
constexpr std::size_t maximumProfileBytes = std::size_t{4} << 20;

bool isArray(const JSONNode& node) {
  try {
    (void)node.count();
    return true;
  } catch (const platform::DecodingError&) {
    return false;
  }
}

// Base64 as Apple's encoder writes it, line breaks included; nothing for
// other text.
std::optional<platform::Data> base64Decoded(std::string_view text) {
  platform::Data out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int count = 0;
  std::size_t padding = 0;
  for (const char c : text) {
    int value;
    if (c >= 'A' && c <= 'Z')
      value = c - 'A';
    else if (c >= 'a' && c <= 'z')
      value = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      value = c - '0' + 52;
    else if (c == '+')
      value = 62;
    else if (c == '/')
      value = 63;
    else if (c == '\r' || c == '\n')
      continue;
    else if (c == '=') {
      ++padding;
      continue;
    } else
      return std::nullopt;
    if (padding != 0) return std::nullopt;  // data after the padding
    bits = bits << 6 | static_cast<std::uint32_t>(value);
    if (++count == 4) {
      out.insert(out.end(), {std::uint8_t(bits >> 16), std::uint8_t(bits >> 8), std::uint8_t(bits)});
      bits = 0;
      count = 0;
    }
  }
  if (count == 2)
    out.push_back(std::uint8_t(bits >> 4));
  else if (count == 3)
    out.insert(out.end(), {std::uint8_t(bits >> 10), std::uint8_t(bits >> 2)});
  else if (count == 1)
    return std::nullopt;
  return out;
}

// The RGB spaces of the palette's "colorProfiles", by their hash.
std::map<std::string_view, platform::ColorSpace> profiles(const JSONNode& palette) {
  std::map<std::string_view, platform::ColorSpace> spaces;
  try {
    const auto list = palette.memberIfPresent("colorProfiles");
    if (!list) return spaces;
    std::size_t seen = 0;
    list->forEachElement([&](const JSONNode& profile) {
      if (++seen > maximumProfiles) return;
      try {
        const std::string_view hash = profile.member("hash").string();
        const std::string_view text = profile.member("iccData").string();
        if (text.size() > maximumProfileBytes / 3 * 4 + maximumProfileBytes / 32) return;
        const auto bytes = base64Decoded(text);
        if (!bytes) return;
        auto space = platform::ColorSpace::fromICCProfile(*bytes);
        if (space && space->isRGB()) spaces.emplace(hash, std::move(*space));
      } catch (const platform::DecodingError&) {  // an unreadable profile: its swatches stay sRGB
      }
    });
  } catch (const platform::DecodingError&) {  // not a list of profiles
  }
  return spaces;
}

// Hue, saturation and brightness (0 to 1 each) as red, green and blue.
std::array<double, 3> rgbFromHSB(double hue, double saturation, double brightness) {
  const double h = (hue - std::floor(hue)) * 6;
  const double s = std::clamp(saturation, 0.0, 1.0), v = std::clamp(brightness, 0.0, 1.0);
  const int sector = std::min(static_cast<int>(h), 5);
  const double f = h - sector;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

// One slot: nothing for an empty slot, or one whose values are missing or
// of the wrong kind.
std::optional<PaletteColor> swatchColor(const JSONNode& slot,
                                        const std::map<std::string_view, platform::ColorSpace>& spaces) {
  if (slot.isNull()) return std::nullopt;
  try {
    const double hue = slot.member("hue").number();
    const double saturation = slot.member("saturation").number();
    const double brightness = slot.member("brightness").number();
    const auto alphaNode = slot.memberIfPresent("alpha");
    const double alpha = alphaNode ? alphaNode->number() : 1.0;
    const auto rgb = rgbFromHSB(hue, saturation, brightness);
    if (const auto profile = slot.memberIfPresent("colorProfile")) {
      if (const auto space = spaces.find(profile->string()); space != spaces.end())
        return ColorEngine::paletteColor(platform::Color::withComponents(space->second, rgb, alpha), std::nullopt);
    }
    return PaletteColor(std::nullopt, ColorEngine::hex({rgb[0], rgb[1], rgb[2], 1.0}), alpha, PaletteColorSpace::srgb);
  } catch (const platform::DecodingError&) {
    return std::nullopt;
  }
}

// The palette of one palette object, keeping the first colours that the
// options allow and counting all.
ImportResult palette(const JSONNode& object, std::string sourceName, const ImportOptions& options) {
  std::optional<JSONNode> slots;
  try {
    slots = object.member("swatches");
    if (!isArray(*slots)) throw ProcreateError(ProcreateError::invalidPalette);
  } catch (const platform::DecodingError&) {  // not an object, or no swatches
    throw ProcreateError(ProcreateError::invalidPalette);
  }
  if (slots->count() > maximumSlots) throw ProcreateError(ProcreateError::tooLarge);

  const auto spaces = profiles(object);
  std::vector<PaletteColor> colors;
  std::int64_t count = 0;
  slots->forEachElement([&](const JSONNode& slot) {
    if (auto color = swatchColor(slot, spaces)) {
      ++count;
      if (colors.size() < options.maximumColors) colors.push_back(std::move(*color));
    }
  });

  std::string name = std::move(sourceName);
  try {
    if (const auto own = object.memberIfPresent("name")) {
      const std::string_view trimmed = platform::unicode::trimmingWhitespaceAndNewlines(own->string());
      if (!trimmed.empty()) name = trimmed;
    }
  } catch (const platform::DecodingError&) {  // a name that is no text: the base name stands
  }
  return ImportResult{Palette(std::move(name), std::move(colors)), "Procreate", count};
}

}  // namespace

const char* ProcreateError::what() const noexcept {
  switch (value) {
    case invalidArchive: return "Procreate swatches file is not a readable zip archive.";
    case missingSwatches: return "Procreate swatches file has no Swatches.json.";
    case invalidPalette: return "Procreate swatches file holds no palette.";
    case tooLarge: return "Procreate swatches file is too large to read.";
  }
  return "Procreate swatches file is not a readable zip archive.";
}

ImportResult importPalette(const platform::URL& url) {
  const platform::Data data = platform::readFile(url);
  return importPalette(data, url.deletingPathExtension().lastPathComponent());
}

ImportResult importPalette(const platform::Data& data, std::string sourceName) {
  return importPalette(data, std::move(sourceName), ImportOptions{});
}

ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options) {
  std::optional<platform::Data> json;
  try {
    json = platform::ZipArchive::open(data).read("Swatches.json", maximumJSONBytes);
  } catch (const platform::ZipError& error) {
    const bool large =
        error.value == platform::ZipError::tooManyEntries || error.value == platform::ZipError::entryTooLarge;
    throw ProcreateError(large ? ProcreateError::tooLarge : ProcreateError::invalidArchive);
  }
  if (!json) throw ProcreateError(ProcreateError::missingSwatches);

  platform::JSONDecoder decoder;
  const JSONNode& root = decoder.parse(*json);
  std::optional<ImportResult> result;
  if (isArray(root)) {
    bool first = true;
    root.forEachElement([&](const JSONNode& element) {
      if (first) result = palette(element, sourceName, options);
      first = false;
    });
    if (!result) throw ProcreateError(ProcreateError::invalidPalette);  // an empty array
  } else {
    result = palette(root, std::move(sourceName), options);
  }
  return std::move(*result);
}

}  // namespace vantel::ProcreateImporter
