#pragma once

#include <string>

#include "vantel/core/documents/export_format.hpp"
#include "vantel/core/model/palette.hpp"

// The export texts: pure functions from a palette to the text of a target,
// with no file access. Every colour is written, in order, with its opacity;
// names become unique identifiers of the target (see ExportNames).
namespace vantel::Exporter {

/// The palette as the format's text; never fails.
std::string exportText(const Palette& palette, ExportFormat format);

}  // namespace vantel::Exporter
