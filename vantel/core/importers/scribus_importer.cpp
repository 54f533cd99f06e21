#include "vantel/core/importers/scribus_importer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/platform/color/lab_color.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/xml_document.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::ScribusImporter {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#" and `count` byte pairs, each 0..1; surrounding spaces aside.
std::optional<std::array<double, 4>> hexBytes(std::string_view text, std::size_t count) {
  text = platform::unicode::trimmingWhitespaceAndNewlines(text);
  if (text.size() != 1 + 2 * count || text[0] != '#') return std::nullopt;
  std::array<double, 4> values{};
  for (std::size_t i = 0; i < count; ++i) {
    const int high = hexDigit(text[1 + 2 * i]), low = hexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    values[i] = (high * 16 + low) / 255.0;
  }
  return values;
}

std::optional<double> number(const platform::XMLElement& element, std::string_view name) {
  const auto attribute = element.attribute(name);
  if (!attribute) return std::nullopt;
  const std::string_view text = platform::unicode::trimmingWhitespaceAndNewlines(*attribute);
  double value;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string srgbHex(double r, double g, double b) { return ColorEngine::hex({r, g, b, 1.0}); }

std::string cmykHex(double c, double m, double y, double k) {
  return srgbHex((1 - c) * (1 - k), (1 - m) * (1 - k), (1 - y) * (1 - k));
}

// The colour's sRGB hex text; nothing for a colour without a usable value.
// As Scribus itself reads them: the SPACE form first, which later versions
// write beside the hex form and which holds more precision, then CMYK, then
// RGB.
std::optional<std::string> colorHex(const platform::XMLElement& color) {
  const std::string_view space = color.attribute("SPACE").value_or("");
  if (space == "RGB") {
    const auto r = number(color, "R"), g = number(color, "G"), b = number(color, "B");
    if (r && g && b) return srgbHex(*r / 255, *g / 255, *b / 255);
  } else if (space == "CMYK") {
    const auto c = number(color, "C"), m = number(color, "M"), y = number(color, "Y"), k = number(color, "K");
    if (c && m && y && k) return cmykHex(*c / 100, *m / 100, *y / 100, *k / 100);
  } else if (space == "Lab") {
    const auto l = number(color, "L"), a = number(color, "A"), b = number(color, "B");
    if (l && a && b) {
      const auto rgb = platform::sRGBFromLabD50(*l, *a, *b);
      return srgbHex(rgb[0], rgb[1], rgb[2]);
    }
  }
  if (const auto cmyk = color.attribute("CMYK")) {
    if (const auto v = hexBytes(*cmyk, 4)) return cmykHex((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
  }
  if (const auto rgb = color.attribute("RGB")) {
    if (const auto v = hexBytes(*rgb, 3)) return srgbHex((*v)[0], (*v)[1], (*v)[2]);
  }
  return std::nullopt;
}

}  // namespace

const char* ScribusError::what() const noexcept {
  switch (value) {
    case invalidXML: return "Scribus swatch file is not readable XML.";
    case notScribusColors: return "XML file is not a Scribus swatch file (no SCRIBUSCOLORS root).";
    case tooLarge: return "Scribus swatch file is too large to read.";
  }
  return "Scribus swatch file is not readable XML.";
}

ImportResult importPalette(const platform::URL& url) {
  const platform::Data data = platform::readFile(url);
  return importPalette(data, url.deletingPathExtension().lastPathComponent());
}

ImportResult importPalette(const platform::Data& data, std::string sourceName) {
  return importPalette(data, std::move(sourceName), ImportOptions{});
}

ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options) {
  std::optional<platform::XMLDocument> document;
  try {
    document.emplace(platform::XMLDocument::parse(data));
  } catch (const platform::XMLError& error) {
    throw ScribusError(error.value == platform::XMLError::limitExceeded ? ScribusError::tooLarge
                                                                        : ScribusError::invalidXML);
  }
  const platform::XMLElement root = document->root();
  if (root.localName() != "SCRIBUSCOLORS" || !root.namespaceURI().empty())
    throw ScribusError(ScribusError::notScribusColors);

  std::size_t count = 0;
  for (const platform::XMLElement child : root.children()) count += child.localName() == "COLOR";
  std::vector<PaletteColor> colors;
  colors.reserve(std::min(count, options.maximumColors));
  std::int64_t imported = 0;
  for (const platform::XMLElement child : root.children()) {
    if (child.localName() != "COLOR") continue;
    const auto hex = colorHex(child);
    if (!hex) continue;
    ++imported;
    if (colors.size() == options.maximumColors) continue;
    std::optional<std::string> name;
    if (const auto text = child.attribute("NAME"); text && !text->empty()) name.emplace(*text);
    colors.emplace_back(std::move(name), *hex, 1.0, PaletteColorSpace::srgb);
  }

  const std::string_view ownName =
      platform::unicode::trimmingWhitespaceAndNewlines(root.attribute("Name").value_or(""));
  Palette palette(ownName.empty() ? std::move(sourceName) : std::string(ownName), std::move(colors));
  return ImportResult{std::move(palette), "Scribus", imported};
}

}  // namespace vantel::ScribusImporter
