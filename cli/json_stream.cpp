#include "cli/json_stream.hpp"

#include <string>

#include "vantel/platform/foundation/json_writer.hpp"

namespace vantel::cli {

void JSONStream::newline() {
  std::fputc('\n', out_);
  for (int i = 0; i < depth_; ++i) put("  ");
}

void JSONStream::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levelIsEmpty_.empty()) return;
  if (!levelIsEmpty_.back()) std::fputc(',', out_);
  levelIsEmpty_.back() = false;
  newline();
}

void JSONStream::open(char bracket) {
  beforeValue();
  std::fputc(bracket, out_);
  levelIsEmpty_.push_back(true);
  ++depth_;
}

void JSONStream::close(char bracket) {
  --depth_;
  const bool empty = levelIsEmpty_.back();
  levelIsEmpty_.pop_back();
  if (!empty) newline();
  std::fputc(bracket, out_);
}

void JSONStream::escaped(std::string_view text) {
  const platform::Data encoded = platform::JSONEncoder{}.encode(platform::JSONValue(std::string(text)));
  std::fwrite(encoded.data(), 1, encoded.size(), out_);
}

void JSONStream::key(std::string_view name) {
  beforeValue();
  escaped(name);
  put(" : ");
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
