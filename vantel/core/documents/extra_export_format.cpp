#include "vantel/core/documents/extra_export_format.hpp"

namespace vantel {
namespace {

struct Names {
  std::string_view raw, display, extension;
};

// Design token files are JSON; ".tokens.json" is the name the format's
// community suggests, and keeps them apart from the plain JSON export.
constexpr Names names[] = {
    {"tailwind4", "Tailwind 4 theme", "css"},
    {"designTokens", "Design tokens", "tokens.json"},
};

}  // namespace

std::optional<ExtraExportFormat> ExtraExportFormat::fromRawValue(std::string_view rawValue) {
  for (const Case c : allCases)
    if (names[c].raw == rawValue) return ExtraExportFormat(c);
  return std::nullopt;
}

std::string_view ExtraExportFormat::rawValue() const { return names[value_].raw; }
std::string_view ExtraExportFormat::displayName() const { return names[value_].display; }
std::string_view ExtraExportFormat::fileExtension() const { return names[value_].extension; }

}  // namespace vantel
