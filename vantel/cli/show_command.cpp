#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "vantel/cli/commands.hpp"
#include "vantel/cli/json_stream.hpp"
#include "vantel/cli/numbers.hpp"
#include "vantel/cli/palette_files.hpp"
#include "vantel/cli/terminal_colors.hpp"
#include "vantel/cli/terminal_text.hpp"
#include "vantel/cli/terminal_width.hpp"
#include "vantel/core/color/color_components.hpp"
#include "vantel/platform/unicode/display_width.hpp"

namespace vantel::cli {
namespace {

void put(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// A palette's object, its colours written one by one, so that no more than
// one colour's text is held.
class PaletteJSON {
 public:
  PaletteJSON(JSONStream& json, const std::string& file, const ImportResult& result)
      : json_(json),
        sourceFormat_(result.sourceFormat),
        lastOpacityText_(opacityText(lastOpacity_, sourceFormat_)),
        lastSpaceText_(JSONStream::quoted(lastSpace_.rawValue())) {
    json.beginObject();
    json.key("file");
    json.string(file);
    json.key("name");
    json.string(result.palette.name);
    json.key("sourceFormat");
    json.string(result.sourceFormat);
    json.key("importedCount");
    json.number(decimal(result.importedCount));
    json.key("colors");
    json.beginArray();
    static constexpr std::string_view keys[] = {"name", "hex", "opacity", "colorSpace"};
    layout_ = json.elementLayout(keys);
  }

  void color(const PaletteColor& color) {
    using Value = JSONStream::Value;
    if (color.opacity != lastOpacity_ || std::signbit(color.opacity) != std::signbit(lastOpacity_)) {
      lastOpacity_ = color.opacity;
      lastOpacityText_ = opacityText(lastOpacity_, sourceFormat_);
    }
    if (color.colorSpace != lastSpace_) {
      lastSpace_ = color.colorSpace;
      lastSpaceText_ = JSONStream::quoted(lastSpace_.rawValue());
    }
    const Value values[] = {
        color.name ? Value{Value::Kind::string, *color.name} : Value{Value::Kind::null, {}},
        {Value::Kind::string, color.hex},
        {Value::Kind::json, lastOpacityText_},
        {Value::Kind::json, lastSpaceText_},
    };
    json_.element(layout_, values);
  }

  void end() {
    json_.endArray();
    json_.endObject();
  }

 private:
  JSONStream& json_;
  std::string sourceFormat_;
  JSONStream::ObjectLayout layout_;
  // Most colours share the opacity and the colour space of the one before:
  // their texts are kept.
  double lastOpacity_ = 1.0;
  PaletteColorSpace lastSpace_ = PaletteColorSpace::srgb;
  std::string lastOpacityText_;
  std::string lastSpaceText_;
};

// The colours of a reader that hands them over, written as they come: a
// large palette is then never held whole.
class JSONColorStream final : public ColorStream {
 public:
  explicit JSONColorStream(JSONStream& json) : json_(json) {}

  void setFile(const std::string& file) { file_ = &file; }
  void begin(const ImportResult& result) override { open_.emplace(json_, *file_, result); }
  void color(const PaletteColor& color) override { open_->color(color); }

  /// Ends the palette begun, if any: true when there was one.
  bool end() {
    if (!open_) return false;
    open_->end();
    open_.reset();
    return true;
  }

 private:
  JSONStream& json_;
  const std::string* file_ = nullptr;
  std::optional<PaletteJSON> open_;
};

void printText(const ImportResult& result, ColorDepth depth) {
  put("Name: " + terminalText(result.palette.name) + "\nSource format: " + terminalText(result.sourceFormat) +
      "\nColors: " + decimal(result.importedCount) + "\n");
  const auto& colors = result.palette.colors;
  // Names are escaped once for measuring and once for printing, so that
  // nothing but the widths is kept for the whole palette.
  std::size_t nameWidth = 0;
  std::size_t opacityWidth = 0;
  std::size_t hexWidth = 0;
  std::size_t spaceWidth = 0;
  for (const PaletteColor& color : colors) {
    nameWidth = std::max(nameWidth, platform::unicode::columnWidth(terminalText(color.name.value_or(""))));
    opacityWidth = std::max(opacityWidth, opacityText(color.opacity, result.sourceFormat).size());
    hexWidth = std::max(hexWidth, platform::unicode::columnWidth(terminalText(color.hex)));
    spaceWidth = std::max(spaceWidth, color.colorSpace.rawValue().size());
  }
  const std::size_t indexWidth = decimal(static_cast<std::int64_t>(colors.size())).size();
  // On a terminal, names are padded only as far as the line still fits it:
  // a longer name overflows its own line, not every line.
  if (const auto columns = terminalColumns()) {
    const std::size_t others =
        (depth != ColorDepth::none ? 3 : 0) + indexWidth + 2 + 2 + hexWidth + 2 + opacityWidth + 2 + spaceWidth;
    nameWidth = std::min(nameWidth, *columns > others ? *columns - others : 0);
  }
  std::string line;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const PaletteColor& color = colors[i];
    line.clear();
    if (depth != ColorDepth::none) {
      const auto rgba = ColorEngine::rgba(color);
      line += rgba ? colorBlock(*rgba, depth) : std::string("   ");
    }
    const std::string number = decimal(static_cast<std::int64_t>(i + 1));
    line.append(indexWidth - number.size(), ' ');
    line += number + "  ";
    line += padded(terminalText(color.name.value_or("")), nameWidth) + "  ";
    line += terminalText(color.hex) + "  ";
    const std::string opacity = opacityText(color.opacity, result.sourceFormat);
    line += opacity + std::string(opacityWidth - opacity.size(), ' ') + "  ";
    line += color.colorSpace.rawValue();
    line += '\n';
    put(line);
  }
}

// Each colour once as a block of two columns, as many a row as the
// terminal's width holds (80 where it is not known), under the palette's
// name and count; without colour output, the hex texts in the same grid.
void printGrid(const ImportResult& result, ColorDepth depth) {
  const auto& colors = result.palette.colors;
  put(terminalText(result.palette.name) + "\n" + decimal(result.importedCount) +
      (result.importedCount == 1 ? " color\n" : " colors\n"));
  const std::size_t columns = terminalColumns().value_or(80);
  const std::size_t cellWidth = depth != ColorDepth::none ? 3 : 10;
  const std::size_t perRow = std::max<std::size_t>(1, (columns + 1) / cellWidth);
  std::string line;
  for (std::size_t start = 0; start < colors.size(); start += perRow) {
    line.clear();
    const std::size_t end = std::min(colors.size(), start + perRow);
    for (std::size_t i = start; i < end; ++i) {
      if (i > start) line += ' ';
      if (depth == ColorDepth::none) {
        line += padded(terminalText(colors[i].hex), cellWidth - 1);
        continue;
      }
      const auto rgba = ColorEngine::rgba(colors[i]);
      line += rgba ? colorCells(*rgba, depth, 2) : std::string("??");
    }
    // No spaces at the end of a row of texts.
    while (!line.empty() && line.back() == ' ') line.pop_back();
    line += '\n';
    put(line);
  }
}

}  // namespace

bool show(const Inputs& inputs, bool json, const std::string& color, bool grid) {
  const bool several = inputs.files.size() > 1;
  if (json) {
    JSONStream stream(stdout);
    JSONColorStream colors(stream);
    if (several) stream.beginArray();
    const bool allRead = forEachPalette(
        inputs.files, inputs.from,
        [&](const std::string& file, std::size_t, const ImportResult& result) {
          if (!colors.end()) {
            PaletteJSON palette(stream, file, result);
            for (const PaletteColor& color : result.palette.colors) palette.color(color);
            palette.end();
          }
          if (!several) stream.endLine();
        },
        [&](const std::string& file) {
          // A palette begun by a reader that then failed is closed, so that
          // the output stays one document.
          colors.end();
          colors.setFile(file);
          return &colors;
        });
    colors.end();
    if (several) {
      stream.endArray();
      stream.endLine();
    }
    return allRead;
  }
  const ColorDepth depth = colorDepth(color);
  return forEachPalette(inputs.files, inputs.from,
                        [&](const std::string& file, std::size_t index, const ImportResult& result) {
                          if (several) put(heading(file, index));
                          if (grid)
                            printGrid(result, depth);
                          else
                            printText(result, depth);
                        });
}

}  // namespace vantel::cli
