// libxml2's side of the XML document: a SAX parse into the flat tree. The
// platform has checked the markup's declarations and counts first.
#include <libxml/parser.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "vantel/platform/xml/xml_library.hpp"

namespace vantel::platform::xml {
namespace {

using Tree = XMLElement::Tree;

struct Builder {
  Builder(const XMLDocument::Limits& limits, Tree& tree) : limits(limits), tree(&tree) {}

  void stop(XMLError::Case value, std::string detail) {
    if (failure == ok) {
      failure = value;
      failureDetail = std::move(detail);
    }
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
  Tree* tree;
  std::unordered_map<const xmlChar*, std::uint32_t> byAddress;
  std::unordered_map<std::string, std::uint32_t> byText;
  std::vector<Open> open;  // the elements not yet closed, outermost first
  std::size_t nodes = 0;
  int failure = ok;
  std::string failureDetail;
  std::string firstError;
};

Builder& builder(void* context) { return *static_cast<Builder*>(context); }

void startElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar* uri, int, const xmlChar**,
                  int attributeCount, int, const xmlChar** attributes) {
  Builder& b = builder(context);
  if (b.failure != ok) return;
  if (b.open.size() >= b.limits.maximumDepth)
    return b.stop(XMLError::limitExceeded, "elements nested deeper than " + std::to_string(b.limits.maximumDepth));
  const auto count = static_cast<std::size_t>(std::max(attributeCount, 0));
  if (1 + count > b.limits.maximumNodes - b.nodes)  // never more nodes than the limit, so no wrap-around
    return b.stop(XMLError::limitExceeded, "more than " + std::to_string(b.limits.maximumNodes) + " nodes");
  b.nodes += 1 + count;

  Tree& tree = *b.tree;
  if (!b.open.empty() && b.open.back().lastChild == Tree::none) {
    // Only elements without children keep their text: what the parent got
    // before its first child is the last text appended, and goes.
    Tree::Span& content = tree.elements[b.open.back().index].content;
    if (content.length != 0 && content.offset + content.length == tree.text.size()) tree.text.resize(content.offset);
    content = {0, 0};
  }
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

// Text of the innermost open element while it has no child; libxml2 may
// hand one text over in several pieces, which follow each other in the
// buffer since nothing else is appended between them.
void characters(void* context, const xmlChar* characters, int length) {
  Builder& b = builder(context);
  if (b.failure != ok || b.open.empty() || length <= 0 || b.open.back().lastChild != Tree::none) return;
  Tree& tree = *b.tree;
  Tree::Span& content = tree.elements[b.open.back().index].content;
  const std::string_view piece(reinterpret_cast<const char*>(characters), static_cast<std::size_t>(length));
  if (content.length == 0) {
    content = b.append(piece);
  } else {
    tree.text += piece;
    content.length += static_cast<std::uint32_t>(piece.size());
  }
}

void endElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  Builder& b = builder(context);
  if (b.failure == ok && !b.open.empty()) b.open.pop_back();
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
  sax.characters = characters;
  sax.cdataBlock = characters;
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

int parseXML(const std::uint8_t* bytes, std::size_t size, const XMLDocument::Limits& limits, Tree& tree,
             std::string& detail) {
  static const bool initialized = (xmlInitParser(), true);  // once, before threads share the library
  (void)initialized;
  Builder builder(limits, tree);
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
  const char* text = reinterpret_cast<const char*>(bytes);
  for (std::size_t at = 0;; at += piece) {
    const std::size_t length = std::min(piece, size - at);
    const bool last = at + length == size;
    xmlParseChunk(context.get(), text + at, static_cast<int>(length), last);
    if (last || builder.failure != ok || !context->wellFormed) break;
  }

  if (builder.failure != ok) {
    detail = std::move(builder.failureDetail);
    return builder.failure;
  }
  if (!context->wellFormed || !context->nsWellFormed || tree.elements.empty()) {
    detail = builder.firstError.empty() ? "no root element" : builder.firstError;
    return XMLError::notWellFormed;
  }
  return ok;
}

}  // namespace vantel::platform::xml

extern "C" __attribute__((visibility("default"))) const vantel::platform::xml::Library vantelXMLLibrary{
    vantel::platform::xml::Library::currentVersion,
    vantel::platform::xml::parseXML,
};
