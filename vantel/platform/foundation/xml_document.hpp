#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantel::platform {

/// A text that cannot be read as an XML document.
class XMLError : public std::exception {
 public:
  enum Case {
    /// Not well-formed XML (with namespaces), or empty.
    notWellFormed,
    /// A document type with declarations of its own (an internal subset):
    /// entities and default attributes are never read, so such documents
    /// are refused rather than read differently from their meaning.
    documentTypeDeclarations,
    /// More bytes, nodes, nesting, attributes on one element or namespace
    /// declarations than the reader allows.
    limitExceeded,
  };

  XMLError(Case value, std::string detail);
  /// The fixed description of the case.
  const char* what() const noexcept override;
  /// The parser's own message where it gave one, with its line.
  const std::string& detail() const { return detail_; }

  Case value;

 private:
  std::string detail_;
};

class XMLDocument;

/// An element of a parsed document, valid as long as the document is. Only
/// the text of elements without child elements is kept; comments and
/// processing instructions are not.
class XMLElement {
 public:
  class Children;

  std::string_view localName() const;
  /// Empty for an element in no namespace.
  std::string_view namespaceURI() const;
  /// The first attribute with this local name, in any namespace or none.
  std::optional<std::string_view> attribute(std::string_view localName) const;
  /// The attribute with this local name in this namespace ("" for none).
  std::optional<std::string_view> attribute(std::string_view localName, std::string_view namespaceURI) const;
  /// The child elements in document order.
  Children children() const;
  /// The character data of an element that has no child elements (CDATA
  /// sections and references included, as UTF-8); empty for one that has.
  std::string_view text() const;

  bool operator==(const XMLElement&) const = default;

  struct Tree;

 private:
  friend class XMLDocument;
  XMLElement(const Tree* tree, std::uint32_t index) : tree_(tree), index_(index) {}
  const Tree* tree_;
  std::uint32_t index_;
};

/// The child elements of an element, as a forward range.
class XMLElement::Children {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = XMLElement;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = XMLElement;

    iterator() = default;
    XMLElement operator*() const { return XMLElement(tree_, index_); }
    iterator& operator++();
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return index_ == other.index_; }

   private:
    friend class Children;
    iterator(const Tree* tree, std::uint32_t index) : tree_(tree), index_(index) {}
    const Tree* tree_ = nullptr;
    std::uint32_t index_ = UINT32_MAX;
  };

  iterator begin() const { return iterator(tree_, first_); }
  iterator end() const { return iterator(tree_, UINT32_MAX); }

 private:
  friend class XMLElement;
  Children(const Tree* tree, std::uint32_t first) : tree_(tree), first_(first) {}
  const Tree* tree_;
  std::uint32_t first_;
};

/// An XML document read from bytes, for readers of XML-based formats: no
/// network, no external files, no entity expansion, bounded in size, and
/// built without recursion however deep the text nests.
class XMLDocument {
 public:
  struct Limits {
    std::size_t maximumBytes = std::size_t{32} << 20;
    /// Elements and attributes together. Each costs libxml2 and the tree
    /// some 150 ns: a million is a few hundred thousand colours, and 0.15 s.
    std::size_t maximumNodes = std::size_t{1} << 20;
    std::size_t maximumDepth = 128;
  };

  /// Parses the whole text (UTF-8, or the encoding it declares). Throws
  /// `XMLError`.
  static XMLDocument parse(std::span<const std::uint8_t> bytes, const Limits& limits);
  static XMLDocument parse(std::span<const std::uint8_t> bytes) { return parse(bytes, Limits{}); }

  XMLDocument(XMLDocument&&) noexcept;
  XMLDocument& operator=(XMLDocument&&) noexcept;
  ~XMLDocument();

  XMLElement root() const { return XMLElement(tree_.get(), 0); }

 private:
  explicit XMLDocument(std::unique_ptr<XMLElement::Tree> tree);
  std::unique_ptr<XMLElement::Tree> tree_;
};

}  // namespace vantel::platform
