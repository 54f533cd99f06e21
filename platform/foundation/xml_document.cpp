#include "vantel/platform/foundation/xml_document.hpp"

#include <libxml/parser.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace vantel::platform {

struct XMLElement::Tree {
  static constexpr std::uint32_t none = UINT32_MAX;
  struct Span {
    std::uint32_t offset, length;
  };
  struct Element {
    std::uint32_t name, uri, firstAttribute, attributeCount;
    std::uint32_t firstChild = none, nextSibling = none;
  };
  struct Attribute {
    std::uint32_t name, uri;
    Span value;
  };

  std::string_view view(Span span) const { return {text.data() + span.offset, span.length}; }
  std::string_view string(std::uint32_t index) const { return view(strings[index]); }

  std::string text;                   // names, namespace URIs and values, back to back
  std::vector<Span> strings{{0, 0}};  // interned names and URIs; 0 is the empty text
  std::vector<Element> elements;      // in document order: 0 is the root
  std::vector<Attribute> attributes;
};

namespace {

using Tree = XMLElement::Tree;

// libxml2 2.9 checks each attribute of an element against all earlier ones,
// and looks namespace prefixes up through every declaration in scope: both
// cost the square of a count that only the file bounds. These limits keep
// that cost small; real documents have a few of each.
constexpr std::size_t maximumAttributesPerElement = 256;
constexpr std::size_t maximumNamespaceDeclarations = 256;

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

struct Builder {
  explicit Builder(const XMLDocument::Limits& limits) : limits(limits), tree(std::make_unique<Tree>()) {}

  void stop(XMLError::Case value, std::string detail) {
    if (!failure) failure.emplace(value, std::move(detail));
    xmlStopParser(context);
  }

  Tree::Span append(std::string_view text) {
    const Tree::Span span{static_cast<std::uint32_t>(tree->text.size()), static_cast<std::uint32_t>(text.size())};
    tree->text += text;
    return span;
  }

  // Names and URIs come from the parser's dictionary, so each distinct one
  // is looked up by its address after the first time.
  std::uint32_t intern(const xmlChar* name) {
    if (name == nullptr || *name == 0) return 0;
    if (const auto found = byAddress.find(name); found != byAddress.end()) return found->second;
    const std::string_view text(reinterpret_cast<const char*>(name));
    std::uint32_t index;
    if (const auto found = byText.find(std::string(text)); found != byText.end()) {
      index = found->second;
    } else {
      index = static_cast<std::uint32_t>(tree->strings.size());
      tree->strings.push_back(append(text));
      byText.emplace(text, index);
    }
    // Only the dictionary's strings live as long as the parse.
    if (xmlDictOwns(context->dict, name) == 1) byAddress.emplace(name, index);
    return index;
  }

  // Without entity substitution libxml2 hands an attribute's '&' on as
  // "&#38;" (for a tree builder to decode later); nothing else in a value
  // can spell that, so it is decoded here.
  Tree::Span value(const xmlChar* begin, const xmlChar* end) {
    const std::string_view raw(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
    if (raw.find("&#38;") == std::string_view::npos) return append(raw);
    std::string decoded;
    for (std::size_t at = 0; at < raw.size();) {
      if (raw.compare(at, 5, "&#38;") == 0) {
        decoded += '&';
        at += 5;
      } else {
        decoded += raw[at++];
      }
    }
    return append(decoded);
  }

  struct Open {
    std::uint32_t index, lastChild;
  };

  const XMLDocument::Limits& limits;
  xmlParserCtxtPtr context = nullptr;
  std::unique_ptr<Tree> tree;
  std::unordered_map<const xmlChar*, std::uint32_t> byAddress;
  std::unordered_map<std::string, std::uint32_t> byText;
  std::vector<Open> open;  // the elements not yet closed, outermost first
  std::size_t nodes = 0;
  std::optional<XMLError> failure;
  std::string firstError;
};

Builder& builder(void* context) { return *static_cast<Builder*>(context); }

void startElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar* uri, int, const xmlChar**,
                  int attributeCount, int, const xmlChar** attributes) {
  Builder& b = builder(context);
  if (b.failure) return;
  if (b.open.size() >= b.limits.maximumDepth)
    return b.stop(XMLError::limitExceeded, "elements nested deeper than " + std::to_string(b.limits.maximumDepth));
  const auto count = static_cast<std::size_t>(std::max(attributeCount, 0));
  if (1 + count > b.limits.maximumNodes - b.nodes)  // never more nodes than the limit, so no wrap-around
    return b.stop(XMLError::limitExceeded, "more than " + std::to_string(b.limits.maximumNodes) + " nodes");
  b.nodes += 1 + count;

  Tree& tree = *b.tree;
  const auto index = static_cast<std::uint32_t>(tree.elements.size());
  tree.elements.push_back({b.intern(localName), b.intern(uri), static_cast<std::uint32_t>(tree.attributes.size()),
                           static_cast<std::uint32_t>(count)});
  // Each attribute comes as five pointers: local name, prefix, URI, value
  // start and value end.
  for (std::size_t i = 0; i < count; ++i) {
    const xmlChar* const* attribute = attributes + 5 * i;
    tree.attributes.push_back({b.intern(attribute[0]), b.intern(attribute[2]), b.value(attribute[3], attribute[4])});
  }
  if (!b.open.empty()) {
    Builder::Open& parent = b.open.back();
    if (parent.lastChild == Tree::none)
      tree.elements[parent.index].firstChild = index;
    else
      tree.elements[parent.lastChild].nextSibling = index;
    parent.lastChild = index;
  }
  b.open.push_back({index, Tree::none});
}

void endElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  Builder& b = builder(context);
  if (!b.failure && !b.open.empty()) b.open.pop_back();
}

// Declarations are refused before parsing; these stop the parser should
// one get through all the same.
void entityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  builder(context).stop(XMLError::documentTypeDeclarations, "an entity declaration");
}
void attributeDeclaration(void* context, const xmlChar*, const xmlChar*, int, int, const xmlChar*,
                          xmlEnumerationPtr tree) {
  xmlFreeEnumeration(tree);  // the handler owns it
  builder(context).stop(XMLError::documentTypeDeclarations, "an attribute declaration");
}
xmlEntityPtr noEntity(void*, const xmlChar*) { return nullptr; }

void recordError(void* context, xmlErrorPtr error) {
  Builder& b = builder(context);
  if (error == nullptr || error->level < XML_ERR_ERROR || !b.firstError.empty()) return;
  std::string message = error->message != nullptr ? error->message : "not well-formed";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  b.firstError = "line " + std::to_string(error->line) + ": " + message;
}

xmlSAXHandler handler() {
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = startElement;
  sax.endElementNs = endElement;
  sax.entityDecl = entityDeclaration;
  sax.attributeDecl = attributeDeclaration;
  sax.getEntity = noEntity;
  sax.getParameterEntity = noEntity;
  sax.serror = recordError;
  return sax;
}

struct ContextFree {
  void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};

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

  static const bool initialized = (xmlInitParser(), true);  // once, before threads share the library
  (void)initialized;
  Builder builder(limits);
  builder.tree->elements.reserve(std::min(counts.elements, limits.maximumNodes));
  builder.tree->attributes.reserve(std::min(counts.attributes, limits.maximumNodes));
  xmlSAXHandler sax = handler();
  const std::unique_ptr<xmlParserCtxt, ContextFree> context(
      xmlCreatePushParserCtxt(&sax, &builder, nullptr, 0, nullptr));
  if (!context) throw std::bad_alloc();
  builder.context = context.get();
  // No network, no DTD loading and no entity substitution (no XML_PARSE_NOENT),
  // nothing printed; without XML_PARSE_HUGE libxml2 keeps its own limits on
  // names, text lengths and entity amplification.
  xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // In pieces: libxml2 refuses to look ahead through more than 10 MB of
  // input it holds at once (without XML_PARSE_HUGE).
  constexpr std::size_t piece = std::size_t{1} << 18;
  const char* text = reinterpret_cast<const char*>(bytes.data());
  for (std::size_t at = 0;; at += piece) {
    const std::size_t size = std::min(piece, bytes.size() - at);
    const bool last = at + size == bytes.size();
    xmlParseChunk(context.get(), text + at, static_cast<int>(size), last);
    if (last || builder.failure || !context->wellFormed) break;
  }

  if (builder.failure) throw *builder.failure;
  if (!context->wellFormed || !context->nsWellFormed || builder.tree->elements.empty())
    throw XMLError(XMLError::notWellFormed, builder.firstError.empty() ? "no root element" : builder.firstError);
  return XMLDocument(std::move(builder.tree));
}

}  // namespace vantel::platform
