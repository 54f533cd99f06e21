#pragma once
// Internal to the exporters: not installed.

#include <string>
#include <string_view>

#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::ExportText {

/// An export's text as it is made: gathered in a buffer of a fixed size and
/// handed to the sink whenever that fills, so that a palette of millions of
/// colours is never whole in memory as text. `finish` hands over the rest;
/// what is not finished is dropped, as a failed write drops it.
class TextOutput {
 public:
  explicit TextOutput(platform::ByteSink& sink);
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  TextOutput& operator<<(std::string_view text);
  TextOutput& operator<<(char c);
  void finish();

 private:
  void flush();

  platform::ByteSink& sink_;
  std::string buffer_;
};

/// A sink that keeps everything, for the export as one text.
class StringSink final : public platform::ByteSink {
 public:
  void write(const void* bytes, std::size_t count) override;
  std::string text;
};

}  // namespace vantel::ExportText
