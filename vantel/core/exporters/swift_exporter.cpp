#include "vantel/core/exporters/swift_exporter.hpp"

#include "vantel/core/exporters/export_names.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"
#include "vantel/core/exporters/internal/text_output.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::Exporter {
namespace {

// Swift's keywords that cannot name a constant without backquotes.
// clang-format off
constexpr std::string_view keywords[] = {
    "any", "as", "associatedtype", "await", "borrowing", "break", "case", "catch", "class", "consuming",
    "continue", "default", "defer", "deinit", "do", "else", "enum", "extension", "fallthrough", "false",
    "fileprivate", "for", "func", "guard", "if", "import", "in", "init", "inout", "internal", "is", "let", "nil",
    "nonisolated", "open", "operator", "precedencegroup", "private", "protocol", "public", "repeat", "rethrows",
    "return", "self", "some", "static", "struct", "subscript", "super", "switch", "throw", "throws", "true", "try",
    "typealias", "var", "where", "while"};
// clang-format on

// The list of all colours, beside them in the enum.
constexpr std::string_view taken[] = {"all"};

// A Swift string literal.
std::string quoted(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  const std::string valid = platform::unicode::repairedUTF8(text);
  std::string out = "\"";
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const auto c = static_cast<unsigned char>(valid[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;  // also keeps "\(" from interpolating
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u{";
          out += digits[c >> 4];
          out += digits[c & 0xF];
          out += '}';
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// The enum's name: the palette's words with "Palette" at the end, so that
// it never takes the name of a SwiftUI type such as Color or View.
std::string typeName(std::string_view paletteName) {
  std::vector<std::string> words = ExportNames::words(paletteName);
  if (words.empty() || (words.front()[0] >= '0' && words.front()[0] <= '9')) words.insert(words.begin(), "Palette");
  std::string name = ExportNames::joined(words, ExportNames::WordStyle::upperCamel);
  if (!name.ends_with("Palette")) name += "Palette";
  return name;
}

std::string components(const ColorEngine::RGBA& c) {
  return "red: " + ExportText::number(c.r) + ", green: " + ExportText::number(c.g) +
         ", blue: " + ExportText::number(c.b) + ", opacity: " + ExportText::number(c.a);
}

}  // namespace

void swift(const Palette& palette, platform::ByteSink& sink) {
  const ExportNames::IdentifierList names = ExportNames::identifiers(
      palette.colors,
      {.style = ExportNames::WordStyle::lowerCamel, .digitFirst = false, .reserved = keywords, .taken = taken});
  ExportText::TextOutput out(sink);
  out << "// " << ExportText::singleLine(palette.name) << "\n\nimport SwiftUI\n\nenum " << typeName(palette.name)
      << " {\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const PaletteColor& color = palette.colors[i];
    out << "  /// " << ExportText::commentName(color) << "\n";
    switch (color.colorSpace) {
      case PaletteColorSpace::displayP3:
        out << "  static let " << names[i] << " = Color(.displayP3, " << components(ExportText::displayP3(color))
            << ")\n";
        break;
      case PaletteColorSpace::genericRGB:
        out << "  // Generic RGB: SwiftUI has no such space; these are the colour's sRGB values.\n";
        [[fallthrough]];
      case PaletteColorSpace::srgb:
        out << "  static let " << names[i] << " = Color(.sRGB, " << components(ExportText::srgb(color)) << ")\n";
        break;
    }
  }
  out << "\n  /// Every colour with its name, in palette order.\n  static let all: [(name: String, color: Color)] = [";
  for (std::size_t i = 0; i < names.size(); ++i)
    out << "\n    (" << quoted(palette.colors[i].displayName()) << ", " << names[i] << "),";
  out << (names.empty() ? "]\n}\n" : "\n  ]\n}\n");
  out.finish();
}

}  // namespace vantel::Exporter
