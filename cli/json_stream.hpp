#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

namespace vantel::cli {

/// Writes JSON as it goes, in the platform writer's pretty layout (one
/// member or element per line, two spaces per level, " : "), with strings
/// escaped by the platform writer itself, so that nothing is held but the
/// nesting.
class JSONStream {
 public:
  /// Starts at `depth` levels of indentation, for text that goes inside
  /// another value.
  explicit JSONStream(std::FILE* out, int depth = 0) : out_(out), depth_(depth) {}

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  void key(std::string_view name);
  void string(std::string_view text);
  void null() { raw("null"); }
  /// A number already in JSON's form.
  void number(std::string_view text) { raw(text); }

 private:
  void open(char bracket);
  void close(char bracket);
  void raw(std::string_view text);
  // A string through the platform writer, so both escape alike.
  void escaped(std::string_view text);
  // What a value starts with: a comma and a new line inside an array.
  void beforeValue();
  void newline();
  void put(std::string_view text) { std::fwrite(text.data(), 1, text.size(), out_); }

  std::FILE* out_;
  int depth_;
  std::vector<bool> levelIsEmpty_;
  bool afterKey_ = false;
};

}  // namespace vantel::cli
