#include "vantel/core/exporters/android_xml_exporter.hpp"

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/exporters/export_names.hpp"
#include "vantel/core/exporters/internal/comment_text.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"
#include "vantel/core/exporters/internal/text_output.hpp"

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

// An XML comment may hold no "--" and may not end in "-" (the space before
// "-->" takes care of that); entities mean nothing inside it. The resource
// compiler copies the comment before a resource into R.java's Javadoc,
// where "*/" would end it and a "\u" escape is read before anything else.
std::string commentText(std::string_view text) {
  static constexpr std::string_view breakers[] = {"--", "*/", "\\u"};
  return ExportText::commentText(text, breakers);
}

// "#AARRGGBB", the order Android reads.
std::string androidHex(const ColorEngine::RGBA& c) {
  const std::string rgba = ColorEngine::hex(c, true);  // "#RRGGBBAA"
  return "#" + rgba.substr(7, 2) + rgba.substr(1, 6);
}

}  // namespace

void androidXML(const Palette& palette, platform::ByteSink& sink) {
  const ExportNames::IdentifierList names = ExportNames::identifiers(
      palette.colors, {.style = ExportNames::WordStyle::snake, .digitFirst = false, .reserved = javaKeywords});
  ExportText::TextOutput out(sink);
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- " << commentText(palette.name) << " -->\n<resources>\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const PaletteColor& color = palette.colors[i];
    out << "    <!-- " << commentText(ExportText::commentName(color)) << " -->\n    <color name=\"" << escaped(names[i])
        << "\">" << androidHex(ExportText::srgb(color)) << "</color>\n";
  }
  out << "</resources>\n";
  out.finish();
}

}  // namespace vantel::Exporter
