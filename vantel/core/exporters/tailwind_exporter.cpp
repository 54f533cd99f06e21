#include "vantel/core/exporters/tailwind_exporter.hpp"

#include "vantel/core/exporters/export_names.hpp"
#include "vantel/core/exporters/internal/comment_text.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"
#include "vantel/core/exporters/internal/tailwind_names.hpp"
#include "vantel/core/exporters/internal/text_output.hpp"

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

// Line comments end at the line's end, which singleLine guarantees; a
// config inlined into a <script> element would still end at "</script>".
std::string commentText(std::string_view text) {
  static constexpr std::string_view breakers[] = {"</"};
  return ExportText::commentText(text, breakers);
}

}  // namespace

void tailwind(const Palette& palette, platform::ByteSink& sink) {
  // The names end up in class names (bg-warm-sunset-coral), where a leading
  // digit is fine; keys are quoted, so no JavaScript word is in the way.
  const ExportNames::IdentifierList names =
      ExportNames::identifiers(palette.colors, {.style = ExportNames::WordStyle::kebab});
  ExportText::TextOutput out(sink);
  out << "// " << commentText(palette.name)
      << "\n/** @type {import('tailwindcss').Config} */\nmodule.exports = {\n  theme: {\n    extend: {\n"
         "      colors: {\n        "
      << quoted(ExportText::tailwindPaletteKey(palette.name)) << ": {\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const PaletteColor& color = palette.colors[i];
    out << "          " << quoted(names[i]) << ": " << quoted(ExportText::hex(ExportText::srgb(color))) << ", // "
        << commentText(ExportText::commentName(color)) << "\n";
  }
  out << "        },\n      },\n    },\n  },\n};\n";
  out.finish();
}

}  // namespace vantel::Exporter
