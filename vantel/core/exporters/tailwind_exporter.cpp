#include "vantel/core/exporters/tailwind_exporter.hpp"

#include "vantel/core/exporters/export_names.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"

namespace vantel::Exporter {
namespace {

// A single-quoted JavaScript string literal.
std::string quoted(std::string_view text) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out = "'";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\'': out += "\\'"; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          out += digits[c >> 4];
          out += digits[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "'";
}

}  // namespace

std::string tailwind(const Palette& palette) {
  // The names end up in class names (bg-sunset-orange), where a leading
  // digit is fine; keys are quoted, so no JavaScript word is in the way.
  const std::vector<std::string> names =
      ExportNames::identifiers(palette.colors, {.style = ExportNames::WordStyle::kebab});
  std::string out = "// " + ExportText::singleLine(palette.name) +
                    "\n/** @type {import('tailwindcss').Config} */\nmodule.exports = {\n  theme: {\n    extend: {\n"
                    "      colors: {\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const PaletteColor& color = palette.colors[i];
    out += "        " + quoted(names[i]) + ": " + quoted(ExportText::hex(ExportText::srgb(color))) + ", // " +
           ExportText::commentName(color) + "\n";
  }
  out += "      },\n    },\n  },\n};\n";
  return out;
}

}  // namespace vantel::Exporter
