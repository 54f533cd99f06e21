#include "vantel/core/importers/sbz_importer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/platform/color/lab_color.hpp"
#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/xml_document.hpp"
#include "vantel/platform/foundation/zip_archive.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::SBZImporter {
namespace {

constexpr std::size_t maximumBookBytes = std::size_t{32} << 20;
constexpr std::string_view dublinCore = "http://purl.org/dc/elements/1.1/";

using platform::XMLElement;

std::optional<XMLElement> child(const XMLElement& parent, std::string_view localName, std::string_view uri = "") {
  for (const XMLElement element : parent.children())
    if (element.localName() == localName && element.namespaceURI() == uri) return element;
  return std::nullopt;
}

// The trimmed text of the metadata's first Dublin Core element of that name.
std::string_view metadataText(const XMLElement& owner, std::string_view localName) {
  const auto metadata = child(owner, "metadata");
  if (!metadata) return {};
  const auto element = child(*metadata, localName, dublinCore);
  return element ? platform::unicode::trimmingWhitespaceAndNewlines(element->text()) : std::string_view();
}

// Exactly `values.size()` finite numbers separated by white space.
bool readNumbers(std::string_view text, std::span<double> values) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t at = 0;
  for (double& value : values) {
    while (at < text.size() && isSpace(text[at])) ++at;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value)) return false;
    at = static_cast<std::size_t>(end - text.data());
    if (at < text.size() && !isSpace(text[at])) return false;
  }
  while (at < text.size() && isSpace(text[at])) ++at;
  return at == text.size();
}

// The sRGB hex text of one values element; nothing for a model not read
// here or values that do not fit it.
std::optional<std::string> valuesHex(const XMLElement& values) {
  const std::string_view model = values.attribute("model").value_or("");
  std::array<double, 4> v{};
  if (model == "sRGB" || model == "RGB") {
    if (!readNumbers(values.text(), std::span(v).first(3))) return std::nullopt;
    return ColorEngine::hex({v[0], v[1], v[2], 1.0});
  }
  if (model == "CMY") {
    if (!readNumbers(values.text(), std::span(v).first(3))) return std::nullopt;
    return ColorEngine::hex({1 - v[0], 1 - v[1], 1 - v[2], 1.0});
  }
  if (model == "CMYK") {
    if (!readNumbers(values.text(), v)) return std::nullopt;
    return ColorEngine::hex({(1 - v[0]) * (1 - v[3]), (1 - v[1]) * (1 - v[3]), (1 - v[2]) * (1 - v[3]), 1.0});
  }
  if (model == "Lab") {
    if (!readNumbers(values.text(), std::span(v).first(3))) return std::nullopt;
    const auto rgb = platform::sRGBFromLabD50(v[0], v[1], v[2]);
    return ColorEngine::hex({rgb[0], rgb[1], rgb[2], 1.0});
  }
  return std::nullopt;
}

struct Material {
  XMLElement color;
  std::optional<std::string> hex;  // made when first shown
  bool made = false;
};

// The book's swatches in order, groups flattened (breaks and metadata are
// no swatches); without recursion, though the depth is bounded anyway.
std::vector<XMLElement> bookSwatches(const XMLElement& book) {
  std::vector<XMLElement> swatches;
  std::vector<std::pair<XMLElement::Children::iterator, XMLElement::Children::iterator>> open;
  open.emplace_back(book.children().begin(), book.children().end());
  while (!open.empty()) {
    auto& [at, end] = open.back();
    if (at == end) {
      open.pop_back();
      continue;
    }
    const XMLElement element = *at++;
    if (element.localName() == "swatch")
      swatches.push_back(element);
    else if (element.localName() == "group")
      open.emplace_back(element.children().begin(), element.children().end());
  }
  return swatches;
}

}  // namespace

const char* SBZError::what() const noexcept {
  switch (value) {
    case invalidArchive: return "SBZ file is not a readable zip archive.";
    case missingSwatchBook: return "SBZ file has no swatchbook.xml.";
    case invalidXML: return "SBZ swatch book is not readable XML.";
    case notSwatchBook: return "SBZ swatch book has no SwatchBook root.";
    case tooLarge: return "SBZ file is too large to read.";
  }
  return "SBZ file is not a readable zip archive.";
}

ImportResult importPalette(const platform::URL& url) {
  const platform::Data data = platform::readFile(url);
  return importPalette(data, url.deletingPathExtension().lastPathComponent());
}

ImportResult importPalette(const platform::Data& data, std::string sourceName) {
  return importPalette(data, std::move(sourceName), ImportOptions{});
}

ImportResult importPalette(const platform::Data& data, std::string sourceName, const ImportOptions& options) {
  std::optional<platform::Data> bookData;
  try {
    const platform::ZipArchive archive = platform::ZipArchive::open(data);
    // As for Krita sets: no more inflated than a file read with these options.
    bookData = archive.read("swatchbook.xml", std::min(maximumBookBytes, options.maximumBytes));
  } catch (const platform::ZipError& error) {
    const bool large =
        error.value == platform::ZipError::tooManyEntries || error.value == platform::ZipError::entryTooLarge;
    throw SBZError(large ? SBZError::tooLarge : SBZError::invalidArchive);
  }
  if (!bookData) throw SBZError(SBZError::missingSwatchBook);

  std::optional<platform::XMLDocument> document;
  try {
    document.emplace(platform::XMLDocument::parse(*bookData));
  } catch (const platform::XMLError& error) {
    throw SBZError(error.value == platform::XMLError::limitExceeded ? SBZError::tooLarge : SBZError::invalidXML);
  }
  const XMLElement root = document->root();
  if (root.localName() != "SwatchBook") throw SBZError(SBZError::notSwatchBook);

  std::vector<Material> materials;
  std::unordered_map<std::string_view, std::size_t> byIdentifier;
  if (const auto list = child(root, "materials")) {
    for (const XMLElement color : list->children()) {
      if (color.localName() != "color") continue;
      const auto metadata = child(color, "metadata");
      const auto identifier = metadata ? child(*metadata, "identifier", dublinCore) : std::nullopt;
      materials.push_back({color, std::nullopt});
      // A book names materials by identifier; the first of an identifier wins.
      if (identifier)
        byIdentifier.emplace(platform::unicode::trimmingWhitespaceAndNewlines(identifier->text()),
                             materials.size() - 1);
    }
  }

  // The materials in the book's order; a book-less file shows them all.
  std::vector<std::size_t> order;
  if (const auto book = child(root, "book")) {
    for (const XMLElement swatch : bookSwatches(*book)) {
      const auto found = byIdentifier.find(
          platform::unicode::trimmingWhitespaceAndNewlines(swatch.attribute("material").value_or("")));
      if (found != byIdentifier.end()) order.push_back(found->second);
    }
  } else {
    for (std::size_t i = 0; i < materials.size(); ++i) order.push_back(i);
  }

  std::vector<PaletteColor> colors;
  colors.reserve(std::min(order.size(), options.maximumColors));
  std::int64_t imported = 0;
  for (const std::size_t index : order) {
    Material& material = materials[index];
    if (!material.made) {
      material.made = true;
      for (const XMLElement values : material.color.children())
        if (values.localName() == "values" && (material.hex = valuesHex(values))) break;
    }
    if (!material.hex) continue;
    ++imported;
    if (colors.size() == options.maximumColors) continue;
    std::string_view name = metadataText(material.color, "title");
    if (name.empty()) name = metadataText(material.color, "identifier");
    colors.emplace_back(name.empty() ? std::nullopt : std::optional<std::string>(name), *material.hex, 1.0,
                        PaletteColorSpace::srgb);
  }

  const std::string_view title = metadataText(root, "title");
  Palette palette(title.empty() ? std::move(sourceName) : std::string(title), std::move(colors));
  return ImportResult{std::move(palette), "SwatchBooker", imported};
}

}  // namespace vantel::SBZImporter
