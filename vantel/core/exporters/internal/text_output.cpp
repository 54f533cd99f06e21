#include "vantel/core/exporters/internal/text_output.hpp"

namespace vantel::ExportText {
namespace {

// Large enough that the sink is called rarely, small beside any palette.
constexpr std::size_t bufferSize = 64 * 1024;

}  // namespace

TextOutput::TextOutput(platform::ByteSink& sink) : sink_(sink) { buffer_.reserve(bufferSize); }

TextOutput& TextOutput::operator<<(std::string_view text) {
  if (buffer_.size() + text.size() > bufferSize) flush();
  if (text.size() >= bufferSize) {
    sink_.write(text.data(), text.size());
  } else {
    buffer_ += text;
  }
  return *this;
}

TextOutput& TextOutput::operator<<(char c) {
  if (buffer_.size() == bufferSize) flush();
  buffer_ += c;
  return *this;
}

void TextOutput::finish() { flush(); }

void TextOutput::flush() {
  if (!buffer_.empty()) sink_.write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void StringSink::write(const void* bytes, std::size_t count) { text.append(static_cast<const char*>(bytes), count); }

}  // namespace vantel::ExportText
