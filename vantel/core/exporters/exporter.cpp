#include "vantel/core/exporters/exporter.hpp"

#include "vantel/core/exporters/android_xml_exporter.hpp"
#include "vantel/core/exporters/css_exporter.hpp"
#include "vantel/core/exporters/design_tokens_exporter.hpp"
#include "vantel/core/exporters/internal/text_output.hpp"
#include "vantel/core/exporters/json_exporter.hpp"
#include "vantel/core/exporters/scss_exporter.hpp"
#include "vantel/core/exporters/swift_exporter.hpp"
#include "vantel/core/exporters/tailwind_exporter.hpp"
#include "vantel/core/exporters/tailwind_theme_exporter.hpp"

namespace vantel::Exporter {

void write(const Palette& palette, ExportFormat format, platform::ByteSink& out) {
  switch (format) {
    case ExportFormat::json: return json(palette, out);
    case ExportFormat::css: return css(palette, out);
    case ExportFormat::scss: return scss(palette, out);
    case ExportFormat::tailwind: return tailwind(palette, out);
    case ExportFormat::swift: return swift(palette, out);
    case ExportFormat::androidXML: return androidXML(palette, out);
  }
  json(palette, out);
}

void write(const Palette& palette, ExtraExportFormat format, platform::ByteSink& out) {
  switch (format) {
    case ExtraExportFormat::tailwindTheme: return tailwindTheme(palette, out);
    case ExtraExportFormat::designTokens: return designTokens(palette, out);
  }
  designTokens(palette, out);
}

std::string exportText(const Palette& palette, ExportFormat format) {
  ExportText::StringSink sink;
  write(palette, format, sink);
  return std::move(sink.text);
}

std::string exportText(const Palette& palette, ExtraExportFormat format) {
  ExportText::StringSink sink;
  write(palette, format, sink);
  return std::move(sink.text);
}

}  // namespace vantel::Exporter
