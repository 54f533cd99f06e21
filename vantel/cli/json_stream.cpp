#include "vantel/cli/json_stream.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "vantel/platform/foundation/json_writer.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::cli {
namespace {

constexpr std::size_t bufferSize = std::size_t{1} << 16;

// What a byte asks of a string's text: nothing, escaping by the encoder
// (controls, DEL, quotes, backslashes, slashes, and C2, which starts every
// C1 control), or a check that the text is valid UTF-8.
enum ByteClass : std::uint8_t { plainByte = 0, escapedByte = 1, unicodeByte = 2 };

constexpr std::array<std::uint8_t, 256> byteClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    if (byte < 0x20 || byte == '"' || byte == '\\' || byte == '/' || byte == 0x7F || byte == 0xC2)
      classes[byte] = escapedByte;
    else if (byte >= 0x80)
      classes[byte] = unicodeByte;
  }
  return classes;
}();

// Whether the encoder would write the text as it is between quotes. Most
// names are; the classes of all bytes are gathered without a branch a byte.
bool writtenAsItIs(std::string_view text) {
  std::uint8_t classes = plainByte;
  for (const char c : text) classes |= byteClasses[static_cast<unsigned char>(c)];
  if (classes & escapedByte) return false;
  return !(classes & unicodeByte) || platform::unicode::isValidUTF8(text);
}

// The pieces of a colour's object are mostly under 16 bytes: they are
// copied in two overlapping words each rather than by a call to memcpy.
[[gnu::always_inline]] inline char* copied(char* at, std::string_view text) {
  const char* from = text.data();
  const std::size_t size = text.size();
  auto words = [&](auto word) {
    decltype(word) head, tail;
    std::memcpy(&head, from, sizeof word);
    std::memcpy(&tail, from + size - sizeof word, sizeof word);
    std::memcpy(at, &head, sizeof word);
    std::memcpy(at + size - sizeof word, &tail, sizeof word);
  };
  if (size > 16)
    std::memcpy(at, from, size);
  else if (size >= 8)
    words(std::uint64_t{});
  else if (size >= 4)
    words(std::uint32_t{});
  else
    for (std::size_t i = 0; i < size; ++i) at[i] = from[i];
  return at + size;
}

}  // namespace

JSONStream::JSONStream(std::FILE* out) : out_(out), buffer_(std::make_unique<char[]>(bufferSize)) {}

void JSONStream::put(std::string_view text) {
  if (text.size() > bufferSize - used_) {
    flush();
    if (text.size() > bufferSize) {
      std::fwrite(text.data(), 1, text.size(), out_);
      return;
    }
  }
  std::memcpy(buffer_.get() + used_, text.data(), text.size());
  used_ += text.size();
}

void JSONStream::put(char c) {
  if (used_ == bufferSize) flush();
  buffer_[used_++] = c;
}

void JSONStream::flush() {
  std::fwrite(buffer_.get(), 1, used_, out_);
  used_ = 0;
}

void JSONStream::endLine() {
  put('\n');
  flush();
}

void JSONStream::newline() {
  put('\n');
  for (int i = 0; i < depth_; ++i) put("  ");
}

void JSONStream::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levelIsEmpty_.empty()) return;
  if (!levelIsEmpty_.back()) put(',');
  levelIsEmpty_.back() = false;
  newline();
}

void JSONStream::open(char bracket) {
  beforeValue();
  put(bracket);
  levelIsEmpty_.push_back(true);
  ++depth_;
}

void JSONStream::close(char bracket) {
  --depth_;
  const bool empty = levelIsEmpty_.back() != 0;
  levelIsEmpty_.pop_back();
  if (!empty) newline();
  put(bracket);
}

JSONStream::ObjectLayout JSONStream::elementLayout(std::span<const std::string_view> keys) {
  const std::string outer = '\n' + std::string(static_cast<std::size_t>(depth_) * 2, ' ');
  const std::string inner = outer + "  ";
  auto keyText = [](std::string_view name) { return quoted(name) + " : "; };
  ObjectLayout layout;
  if (keys.empty()) {
    layout.firstOpen_ = outer + "{";
    layout.close_ = "}";
  } else {
    layout.firstOpen_ = outer + "{" + inner + keyText(keys.front());
    for (const std::string_view name : keys.subspan(1)) layout.keys_.push_back("," + inner + keyText(name));
    layout.close_ = outer + "}";
  }
  layout.nextOpen_ = "," + layout.firstOpen_;
  layout.keys_.insert(layout.keys_.begin(), std::string());  // the first key is in the opening
  return layout;
}

void JSONStream::element(const ObjectLayout& layout, std::span<const Value> values) {
  const std::string& open = levelIsEmpty_.back() ? layout.firstOpen_ : layout.nextOpen_;
  levelIsEmpty_.back() = false;
  // Most objects need no escaping and fit the buffer: their size is
  // summed first, then every piece is copied in at once.
  std::size_t size = open.size() + layout.close_.size();
  bool plain = true;
  for (std::size_t i = 0; i < values.size(); ++i) {
    size += layout.keys_[i].size();
    switch (values[i].kind) {
      case Value::Kind::string:
        size += values[i].text.size() + 2;
        plain = plain && writtenAsItIs(values[i].text);
        break;
      case Value::Kind::null: size += 4; break;
      case Value::Kind::json: size += values[i].text.size(); break;
    }
  }
  if (plain && size <= bufferSize) {
    if (size > bufferSize - used_) flush();
    char* at = copied(buffer_.get() + used_, open);
    for (std::size_t i = 0; i < values.size(); ++i) {
      at = copied(at, layout.keys_[i]);
      switch (values[i].kind) {
        case Value::Kind::string:
          *at++ = '"';
          at = copied(at, values[i].text);
          *at++ = '"';
          break;
        case Value::Kind::null: at = copied(at, "null"); break;
        case Value::Kind::json: at = copied(at, values[i].text); break;
      }
    }
    at = copied(at, layout.close_);
    used_ = static_cast<std::size_t>(at - buffer_.get());
    return;
  }
  put(open);
  for (std::size_t i = 0; i < values.size(); ++i) {
    put(layout.keys_[i]);
    switch (values[i].kind) {
      case Value::Kind::string: escaped(values[i].text); break;
      case Value::Kind::null: put("null"); break;
      case Value::Kind::json: put(values[i].text); break;
    }
  }
  put(layout.close_);
}

std::string JSONStream::quoted(std::string_view text) {
  if (writtenAsItIs(text)) return '"' + std::string(text) + '"';
  const platform::Data encoded = platform::JSONEncoder{}.encode(platform::JSONValue(std::string(text)));
  return std::string(encoded.begin(), encoded.end());
}

void JSONStream::escaped(std::string_view text) {
  if (writtenAsItIs(text)) {
    put('"');
    put(text);
    put('"');
    return;
  }
  const platform::Data encoded = platform::JSONEncoder{}.encode(platform::JSONValue(std::string(text)));
  put(std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()));
}

void JSONStream::key(std::string_view name) {
  beforeValue();
  auto known = std::find_if(escapedKeys_.begin(), escapedKeys_.end(), [&](const auto& k) { return k.first == name; });
  if (known == escapedKeys_.end()) {
    const platform::Data encoded = platform::JSONEncoder{}.encode(platform::JSONValue(std::string(name)));
    escapedKeys_.emplace_back(std::string(name), std::string(encoded.begin(), encoded.end()) + " : ");
    known = escapedKeys_.end() - 1;
  }
  put(known->second);
  afterKey_ = true;
}

void JSONStream::string(std::string_view text) {
  beforeValue();
  escaped(text);
}

void JSONStream::raw(std::string_view text) {
  beforeValue();
  put(text);
}

}  // namespace vantel::cli
