#include "vantel/cli/json_stream.hpp"

#include <algorithm>

#include "vantel/platform/foundation/json_writer.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::cli {
namespace {

constexpr std::size_t bufferSize = std::size_t{1} << 16;

// Whether the encoder would write the text as it is between quotes: valid
// UTF-8 without controls, DEL, C1 controls (all C2 80 to C2 9F, and any C2
// is left to it), quotes, backslashes or slashes. Most names are.
bool writtenAsItIs(std::string_view text) {
  bool ascii = true;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == '"' || byte == '\\' || byte == '/' || byte == 0x7F || byte == 0xC2) return false;
    ascii = ascii && byte < 0x80;
  }
  return ascii || platform::unicode::isValidUTF8(text);
}

}  // namespace

void JSONStream::put(std::string_view text) {
  buffer_.append(text);
  if (buffer_.size() >= bufferSize) flush();
}

void JSONStream::flush() {
  std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
  buffer_.clear();
}

void JSONStream::endLine() {
  put("\n");
  flush();
}

void JSONStream::newline() {
  buffer_ += '\n';
  buffer_.append(static_cast<std::size_t>(depth_) * 2, ' ');
}

void JSONStream::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levelIsEmpty_.empty()) return;
  if (!levelIsEmpty_.back()) buffer_ += ',';
  levelIsEmpty_.back() = false;
  newline();
}

void JSONStream::open(char bracket) {
  beforeValue();
  put(std::string_view(&bracket, 1));
  levelIsEmpty_.push_back(true);
  ++depth_;
}

void JSONStream::close(char bracket) {
  --depth_;
  const bool empty = levelIsEmpty_.back();
  levelIsEmpty_.pop_back();
  if (!empty) newline();
  put(std::string_view(&bracket, 1));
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
  buffer_.append(levelIsEmpty_.back() ? layout.firstOpen_ : layout.nextOpen_);
  levelIsEmpty_.back() = false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) buffer_.append(layout.keys_[i]);
    const Value& value = values[i];
    switch (value.kind) {
      case Value::Kind::string: escaped(value.text); break;
      case Value::Kind::null: buffer_.append("null"); break;
      case Value::Kind::json: buffer_.append(value.text); break;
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
    buffer_ += '"';
    buffer_.append(text);
    buffer_ += '"';
    if (buffer_.size() >= bufferSize) flush();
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
