#pragma once

// Between the platform's XML document and the library that holds libxml2
// (which brings ICU's data and liblzma along), loaded for the first
// XML-based file a program reads. The platform side checks the markup's
// declarations and counts first and throws; this side only calls libxml2.
// Internal to the platform layer.

#include <cstddef>
#include <cstdint>
#include <string>

#include "vantel/platform/foundation/internal/xml_tree.hpp"
#include "vantel/platform/foundation/xml_document.hpp"

namespace vantel::platform::xml {

/// What a parse gives: `ok`, or the `XMLError::Case`.
constexpr int ok = -1;

/// The library's one exported object, found by `symbol`.
struct Library {
  static constexpr int currentVersion = 1;
  static constexpr const char* fileName = "libvantel-xml.so";
  static constexpr const char* symbol = "vantelXMLLibrary";

  int version = currentVersion;
  /// Parses checked markup into `tree`, whose arrays are reserved: `ok` or
  /// an `XMLError::Case`, with the parser's message in `detail`.
  int (*parse)(const std::uint8_t* bytes, std::size_t size, const XMLDocument::Limits& limits, XMLElement::Tree& tree,
               std::string& detail) = nullptr;
};

}  // namespace vantel::platform::xml
