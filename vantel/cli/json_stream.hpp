#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantel::cli {

/// Writes JSON as it goes, in the platform writer's pretty layout (one
/// member or element per line, two spaces per level, " : "), with strings
/// escaped by the platform writer itself, so that nothing is held but the
/// nesting and a buffer's worth of text.
class JSONStream {
 public:
  explicit JSONStream(std::FILE* out);
  JSONStream(const JSONStream&) = delete;
  JSONStream& operator=(const JSONStream&) = delete;
  ~JSONStream() { flush(); }

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  void key(std::string_view name);
  void string(std::string_view text);
  void null() { raw("null"); }
  /// A number already in JSON's form.
  void number(std::string_view text) { raw(text); }
  /// The text of a string as `string` writes it.
  static std::string quoted(std::string_view text);
  /// Ends the text with a line break and hands everything to the stream.
  void endLine();

  /// A member's value in an object written by `element`.
  struct Value {
    enum class Kind { string, null, json };
    Kind kind;
    std::string_view text;  // a string to escape, or a value already in JSON's form
  };

  /// The text between the values of objects of the same keys, as elements
  /// of the array open when it was made: worked out once, as a palette's
  /// colours are millions of such objects.
  class ObjectLayout {
   public:
    std::size_t size() const { return keys_.size(); }

   private:
    friend class JSONStream;
    std::string firstOpen_, nextOpen_;  // up to the first key's text, first in the array or after another
    std::vector<std::string> keys_;     // before each value after the first: its key's text
    std::string close_;
  };

  /// The layout of objects of these keys as elements of the open array.
  ObjectLayout elementLayout(std::span<const std::string_view> keys);
  /// An object of `layout`'s keys with these values, one each, as the next
  /// element of the array the layout was made in: the same text as
  /// `beginObject`, `key` and a value for each, and `endObject`.
  void element(const ObjectLayout& layout, std::span<const Value> values);

 private:
  void open(char bracket);
  void close(char bracket);
  void raw(std::string_view text);
  // A string through the platform writer, so both escape alike.
  void escaped(std::string_view text);
  // What a value starts with: a comma and a new line inside an array.
  void beforeValue();
  void newline();
  void put(std::string_view text);
  void put(char c);
  void flush();

  std::FILE* out_;
  // Text not yet handed to the stream: `used_` bytes of a fixed buffer, so
  // that a colour's object is copied in without growing a string.
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  int depth_ = 0;
  std::vector<char> levelIsEmpty_;
  bool afterKey_ = false;
  // The same few keys come back for every colour: each is escaped once.
  std::vector<std::pair<std::string, std::string>> escapedKeys_;
};

}  // namespace vantel::cli
