#include "vantel/core/exporters/scribus_writer.hpp"

#include <charconv>
#include <cmath>

#include "vantel/core/exporters/internal/export_text.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::PaletteWriters {
namespace {

// An attribute value: markup escaped, and the white space that attribute
// normalisation would turn into spaces written as references, so that
// names read back as they were.
std::string attribute(std::string_view text) {
  const std::string valid = platform::unicode::repairedUTF8(text);
  std::string out;
  out.reserve(valid.size());
  for (const char c : valid) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;  // not allowed in XML 1.0
    }
  }
  return out;
}

void appendByte(std::string& out, double component) {
  constexpr char digits[] = "0123456789abcdef";
  const double rounded = std::round(component * 255);
  const int byte = rounded < 0 ? 0 : rounded > 255 ? 255 : static_cast<int>(rounded);
  out += digits[byte >> 4];
  out += digits[byte & 15];
}

std::string decimal(std::size_t value) {
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace

platform::Data scribusData(const Palette& palette) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SCRIBUSCOLORS Name=\"" + attribute(palette.name) + "\">\n";
  std::size_t translucent = 0;
  for (const PaletteColor& color : palette.colors) translucent += ExportText::srgb(color).a < 1;
  if (translucent > 0)
    out += " <!-- Scribus colours hold no opacity: " + decimal(translucent) +
           " of these colours are written opaque. -->\n";
  for (const PaletteColor& color : palette.colors) {
    const ColorEngine::RGBA c = ExportText::srgb(color);
    const bool named = color.name && !color.name->empty();
    out += " <COLOR NAME=\"" + attribute(named ? *color.name : ExportText::hex({c.r, c.g, c.b, 1})) + "\" RGB=\"#";
    appendByte(out, c.r);
    appendByte(out, c.g);
    appendByte(out, c.b);
    out += "\" Spot=\"0\" Register=\"0\"/>\n";
  }
  out += "</SCRIBUSCOLORS>\n";
  return platform::Data(out.begin(), out.end());
}

}  // namespace vantel::PaletteWriters
