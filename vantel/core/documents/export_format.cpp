#include "vantel/core/documents/export_format.hpp"

namespace vantel {
namespace {

struct Names {
  std::string_view raw, display, extension;
};

constexpr Names names[] = {
    {"json", "JSON", "json"},       {"css", "CSS", "css"},       {"scss", "SCSS", "scss"},
    {"tailwind", "Tailwind", "js"}, {"swift", "Swift", "swift"}, {"androidXML", "Android XML", "xml"},
};

}  // namespace

std::optional<ExportFormat> ExportFormat::fromRawValue(std::string_view rawValue) {
  for (const Case c : allCases)
    if (names[c].raw == rawValue) return ExportFormat(c);
  return std::nullopt;
}

std::string_view ExportFormat::rawValue() const { return names[value_].raw; }
std::string_view ExportFormat::displayName() const { return names[value_].display; }
std::string_view ExportFormat::fileExtension() const { return names[value_].extension; }

}  // namespace vantel
