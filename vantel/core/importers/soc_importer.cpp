#include "vantel/core/importers/soc_importer.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "vantel/platform/foundation/file_io.hpp"
#include "vantel/platform/foundation/xml_document.hpp"

namespace vantel::SOCImporter {
namespace {

// OpenOffice.org 1 wrote its own namespaces; ODF-era LibreOffice writes the
// OASIS drawing namespace under a root in OpenOffice.org's 2004 namespace.
constexpr std::array<std::string_view, 3> officeNamespaces{"http://openoffice.org/2000/office",
                                                           "http://openoffice.org/2004/office",
                                                           "urn:oasis:names:tc:opendocument:xmlns:office:1.0"};
constexpr std::array<std::string_view, 2> drawingNamespaces{"http://openoffice.org/2000/drawing",
                                                            "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"};

template <std::size_t N>
bool isOneOf(std::string_view uri, const std::array<std::string_view, N>& namespaces) {
  for (const std::string_view known : namespaces)
    if (uri == known) return true;
  return false;
}

bool isColor(const platform::XMLElement& element) {
  return element.localName() == "color" && isOneOf(element.namespaceURI(), drawingNamespaces);
}

// The drawing attribute of either generation; an unprefixed one as well,
// which hand-written tables use.
std::optional<std::string_view> drawingAttribute(const platform::XMLElement& element, std::string_view name) {
  for (const std::string_view uri : drawingNamespaces)
    if (auto value = element.attribute(name, uri)) return value;
  return element.attribute(name, "");
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "#rrggbb", as LibreOffice writes and reads it; surrounding spaces aside.
std::optional<std::string_view> colorValue(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  for (const char c : text.substr(1))
    if (!isHexDigit(c)) return std::nullopt;
  return text;
}

}  // namespace

const char* SOCError::what() const noexcept {
  switch (value) {
    case invalidXML: return "SOC file is not readable XML.";
    case notColorTable: return "SOC file is not a LibreOffice color table.";
    case tooLarge: return "SOC file is too large to read.";
  }
  return "SOC file is not readable XML.";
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
    throw SOCError(error.value == platform::XMLError::limitExceeded ? SOCError::tooLarge : SOCError::invalidXML);
  }
  const platform::XMLElement root = document->root();
  if (root.localName() != "color-table" || !isOneOf(root.namespaceURI(), officeNamespaces))
    throw SOCError(SOCError::notColorTable);

  std::size_t count = 0;
  for (const platform::XMLElement child : root.children()) count += isColor(child);
  std::vector<PaletteColor> colors;
  colors.reserve(std::min(count, options.maximumColors));
  std::int64_t imported = 0;
  for (const platform::XMLElement child : root.children()) {
    if (!isColor(child)) continue;
    const auto attribute = drawingAttribute(child, "color");
    const auto value = attribute ? colorValue(*attribute) : std::nullopt;
    if (!value) continue;
    ++imported;
    if (colors.size() == options.maximumColors) continue;
    std::optional<std::string> name;
    if (const auto text = drawingAttribute(child, "name"); text && !text->empty()) name.emplace(*text);
    colors.emplace_back(std::move(name), *value, 1.0, PaletteColorSpace::srgb);
  }

  Palette palette(std::move(sourceName), std::move(colors));
  return ImportResult{std::move(palette), "SOC", imported};
}

}  // namespace vantel::SOCImporter
