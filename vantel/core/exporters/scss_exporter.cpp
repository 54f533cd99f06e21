#include "vantel/core/exporters/scss_exporter.hpp"

#include "vantel/core/exporters/export_names.hpp"
#include "vantel/core/exporters/internal/comment_text.hpp"
#include "vantel/core/exporters/internal/export_text.hpp"
#include "vantel/core/exporters/internal/text_output.hpp"

namespace vantel::Exporter {
namespace {

// The map's own name: a colour called "Palette" becomes $palette-2.
constexpr std::string_view mapName = "palette";
constexpr std::string_view taken[] = {mapName};

// Silent comments end at the line's end, which singleLine guarantees; a
// sheet pasted into a <style> element would still end at "</style>".
std::string commentText(std::string_view text) {
  static constexpr std::string_view breakers[] = {"</"};
  return ExportText::commentText(text, breakers);
}

}  // namespace

void scss(const Palette& palette, platform::ByteSink& sink) {
  // Sass names may not start with a digit; "-" and "_" are the same letter
  // to Sass, and the names hold only "-".
  const ExportNames::IdentifierList names = ExportNames::identifiers(
      palette.colors, {.style = ExportNames::WordStyle::kebab, .digitFirst = false, .taken = taken});
  ExportText::TextOutput out(sink);
  out << "// " << commentText(palette.name) << "\n\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const PaletteColor& color = palette.colors[i];
    out << "$" << names[i] << ": " << ExportText::hex(ExportText::srgb(color)) << "; // "
        << commentText(ExportText::commentName(color)) << "\n";
  }
  out << "\n$" << mapName << ": (";
  for (std::size_t i = 0; i < names.size(); ++i) out << "\n  \"" << names[i] << "\": $" << names[i] << ",";
  out << (names.empty() ? ");\n" : "\n);\n");
  out.finish();
}

}  // namespace vantel::Exporter
