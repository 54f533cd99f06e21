#include "vantel/platform/foundation/xml_document.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "vantel/platform/foundation/internal/private_library.hpp"
#include "vantel/platform/foundation/internal/xml_tree.hpp"
#include "vantel/platform/xml/xml_library.hpp"

namespace vantel::platform {

namespace {

using Tree = XMLElement::Tree;

// libxml2 2.9 checks each attribute of an element against all earlier ones,
// and looks namespace prefixes up through every declaration in scope: both
// cost a count that only the file bounds for every attribute or element. At
// 256 each, 16 MiB of such markup took half a second; real documents have a
// few of each (LibreOffice's colour tables declare 16 namespaces, on the root).
constexpr std::size_t maximumAttributesPerElement = 64;
constexpr std::size_t maximumNamespaceDeclarations = 64;

// The characters that matter inside a tag, outside quotes.
constexpr auto tagSpecials = [] {
  std::array<bool, 256> specials{};
  for (const char c : std::string_view("<>\"'=[")) specials[static_cast<unsigned char>(c)] = true;
  return specials;
}();

std::string_view textOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// One linear pass over the markup before libxml2 sees it: refuses internal
// document-type subsets (where entities and default attributes would be
// declared) and the counts above. Comments, CDATA sections and processing
// instructions are skipped whole; a quote inside a tag hides '=' and '>'.
// Gives the number of start tags and of attributes, at most, so that the
// tree is allocated once.
struct MarkupCounts {
  std::size_t elements = 0, attributes = 0;
};

MarkupCounts checkMarkup(std::string_view text) {
  MarkupCounts counts;
  std::size_t declarations = 0;
  for (std::size_t at = text.find("xmlns"); at != std::string_view::npos; at = text.find("xmlns", at + 5))
    if (++declarations > maximumNamespaceDeclarations)
      throw XMLError(XMLError::limitExceeded,
                     "more than " + std::to_string(maximumNamespaceDeclarations) + " namespace declarations");

  auto skipPast = [&](std::size_t from, std::string_view end) {
    const std::size_t found = text.find(end, from);
    return found == std::string_view::npos ? text.size() : found + end.size();
  };
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--")) {
      at = skipPast(at + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      at = skipPast(at + 9, "]]>");
    } else if (rest.starts_with("<?")) {
      at = skipPast(at + 2, "?>");
    } else {
      const bool doctype = rest.starts_with("<!DOCTYPE");
      counts.elements += !doctype && !rest.starts_with("</");
      std::size_t equals = 0;
      std::size_t i = at + 1;
      while (i < text.size()) {
        while (i < text.size() && !tagSpecials[static_cast<unsigned char>(text[i])]) ++i;
        if (i == text.size()) break;
        const char c = text[i];
        if (c == '<' || c == '>') break;  // '<' is never inside a tag: the parser will complain
        if (c == '"' || c == '\'') {
          // A '<' inside quotes is an error the parser stops at, so skipping
          // to the closing quote cannot hide anything it would read.
          const std::size_t close = text.find(c, i + 1);
          i = close == std::string_view::npos ? text.size() : close + 1;
          continue;
        }
        if (c == '[' && doctype) throw XMLError(XMLError::documentTypeDeclarations, "an internal document-type subset");
        if (c == '=' && ++equals > maximumAttributesPerElement)
          throw XMLError(XMLError::limitExceeded,
                         "more than " + std::to_string(maximumAttributesPerElement) + " attributes on one element");
        ++i;
      }
      counts.attributes += equals;
      at = i;
    }
  }
  return counts;
}

}  // namespace

XMLError::XMLError(Case value, std::string detail) : value(value), detail_(std::move(detail)) {}

const char* XMLError::what() const noexcept {
  switch (value) {
    case notWellFormed: return "The XML document is not well-formed.";
    case documentTypeDeclarations: return "The XML document declares entities or attributes of its own.";
    case limitExceeded: return "The XML document is larger or more deeply nested than allowed.";
  }
  return "The XML document is not well-formed.";
}

std::string_view XMLElement::localName() const { return tree_->string(tree_->elements[index_].name); }

std::string_view XMLElement::namespaceURI() const { return tree_->string(tree_->elements[index_].uri); }

std::optional<std::string_view> XMLElement::attribute(std::string_view localName) const {
  const Tree::Element& element = tree_->elements[index_];
  for (std::uint32_t i = 0; i < element.attributeCount; ++i) {
    const Tree::Attribute& attribute = tree_->attributes[element.firstAttribute + i];
    if (tree_->string(attribute.name) == localName) return tree_->view(attribute.value);
  }
  return std::nullopt;
}

std::optional<std::string_view> XMLElement::attribute(std::string_view localName, std::string_view namespaceURI) const {
  const Tree::Element& element = tree_->elements[index_];
  for (std::uint32_t i = 0; i < element.attributeCount; ++i) {
    const Tree::Attribute& attribute = tree_->attributes[element.firstAttribute + i];
    if (tree_->string(attribute.name) == localName && tree_->string(attribute.uri) == namespaceURI)
      return tree_->view(attribute.value);
  }
  return std::nullopt;
}

XMLElement::Children XMLElement::children() const { return Children(tree_, tree_->elements[index_].firstChild); }

std::string_view XMLElement::text() const { return tree_->view(tree_->elements[index_].content); }

XMLElement::Children::iterator& XMLElement::Children::iterator::operator++() {
  index_ = tree_->elements[index_].nextSibling;
  return *this;
}

XMLDocument::XMLDocument(std::unique_ptr<XMLElement::Tree> tree) : tree_(std::move(tree)) {}
XMLDocument::XMLDocument(XMLDocument&&) noexcept = default;
XMLDocument& XMLDocument::operator=(XMLDocument&&) noexcept = default;
XMLDocument::~XMLDocument() = default;

XMLDocument XMLDocument::parse(std::span<const std::uint8_t> bytes, const Limits& limits) {
  // libxml2 takes its input length as an int.
  if (bytes.size() > std::min<std::size_t>(limits.maximumBytes, INT_MAX))
    throw XMLError(XMLError::limitExceeded, "more than " + std::to_string(limits.maximumBytes) + " bytes");
  const MarkupCounts counts = checkMarkup(textOf(bytes));

  auto tree = std::make_unique<Tree>();
  tree->elements.reserve(std::min(counts.elements, limits.maximumNodes));
  tree->attributes.reserve(std::min(counts.attributes, limits.maximumNodes));
  std::string detail;
  const int failure =
      privateLibraryTable<xml::Library>("the XML reader").parse(bytes.data(), bytes.size(), limits, *tree, detail);
  if (failure != xml::ok) throw XMLError(static_cast<XMLError::Case>(failure), std::move(detail));
  return XMLDocument(std::move(tree));
}

}  // namespace vantel::platform
