#pragma once

// What a parsed XML document holds: every element and attribute in flat
// arrays, their texts back to back. Internal to the platform layer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vantel/platform/foundation/xml_document.hpp"

namespace vantel::platform {

struct XMLElement::Tree {
  static constexpr std::uint32_t none = UINT32_MAX;
  struct Span {
    std::uint32_t offset, length;
  };
  struct Element {
    std::uint32_t name, uri, firstAttribute, attributeCount;
    std::uint32_t firstChild = none, nextSibling = none;
    Span content{0, 0};  // character data of an element without child elements
  };
  struct Attribute {
    std::uint32_t name, uri;
    Span value;
  };

  std::string_view view(Span span) const { return {text.data() + span.offset, span.length}; }
  std::string_view string(std::uint32_t index) const { return view(strings[index]); }

  std::string text;                   // names, namespace URIs, values and contents, back to back
  std::vector<Span> strings{{0, 0}};  // interned names and URIs; 0 is the empty text
  std::vector<Element> elements;      // in document order: 0 is the root
  std::vector<Attribute> attributes;
};

}  // namespace vantel::platform
