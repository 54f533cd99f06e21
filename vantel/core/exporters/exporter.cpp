#include "vantel/core/exporters/exporter.hpp"

#include "vantel/core/exporters/android_xml_exporter.hpp"
#include "vantel/core/exporters/css_exporter.hpp"
#include "vantel/core/exporters/json_exporter.hpp"
#include "vantel/core/exporters/scss_exporter.hpp"
#include "vantel/core/exporters/swift_exporter.hpp"
#include "vantel/core/exporters/tailwind_exporter.hpp"

namespace vantel::Exporter {

std::string exportText(const Palette& palette, ExportFormat format) {
  switch (format) {
    case ExportFormat::json: return json(palette);
    case ExportFormat::css: return css(palette);
    case ExportFormat::scss: return scss(palette);
    case ExportFormat::tailwind: return tailwind(palette);
    case ExportFormat::swift: return swift(palette);
    case ExportFormat::androidXML: return androidXML(palette);
  }
  return json(palette);
}

}  // namespace vantel::Exporter
