#include "vantel/core/exporters/android_xml_exporter.hpp"

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/exporters/export_names.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"

namespace vantel::Exporter {
namespace {

// Resource names become fields of the R class, so Java's words are refused.
constexpr std::string_view javaKeywords[] = {
    "abstract", "assert",    "boolean",   "break",  "byte",     "case",  "catch",      "char",         "class",
    "const",    "continue",  "default",   "do",     "double",   "else",  "enum",       "extends",      "false",
    "final",    "finally",   "float",     "for",    "goto",     "if",    "implements", "import",       "instanceof",
    "int",      "interface", "long",      "native", "new",      "null",  "package",    "private",      "protected",
    "public",   "return",    "short",     "static", "strictfp", "super", "switch",     "synchronized", "this",
    "throw",    "throws",    "transient", "true",   "try",      "void",  "volatile",   "while"};

// Text for an attribute value or element content.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// A comment may hold no "--" and may not end in "-"; the space before
// "-->" takes care of the end. Entities mean nothing inside a comment.
std::string commentText(std::string_view text) {
  std::string out;
  for (const char c : ExportText::singleLine(text)) {
    if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
    out += c;
  }
  return out;
}

// "#AARRGGBB", the order Android reads.
std::string androidHex(const ColorEngine::RGBA& c) {
  const std::string rgba = ColorEngine::hex(c, true);  // "#RRGGBBAA"
  return "#" + rgba.substr(7, 2) + rgba.substr(1, 6);
}

}  // namespace

std::string androidXML(const Palette& palette) {
  const std::vector<std::string> names = ExportNames::identifiers(
      palette.colors, {.style = ExportNames::WordStyle::snake, .digitFirst = false, .reserved = javaKeywords});
  std::string out =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- " + commentText(palette.name) + " -->\n<resources>\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const PaletteColor& color = palette.colors[i];
    out += "    <!-- " + commentText(ExportText::commentName(color)) + " -->\n    <color name=\"" + escaped(names[i]) +
           "\">" + androidHex(ExportText::srgb(color)) + "</color>\n";
  }
  out += "</resources>\n";
  return out;
}

}  // namespace vantel::Exporter
