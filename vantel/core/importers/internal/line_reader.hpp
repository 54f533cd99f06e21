#pragma once
// Internal to the text readers: not installed.

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vantel {

/// The lines of a text without their ends, which may be LF, CRLF or CR. The
/// next LF and the next CR are each searched for only once the walk has
/// passed them, so a file of one kind of line end costs one search of the
/// other kind, never one per line.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text), nextLF_(find('\n', 0)), nextCR_(find('\r', 0)) {}

  /// What follows the lines read so far.
  std::string_view rest() const { return text_.substr(position_); }

  /// The next line into `line`; false at the end of the text.
  bool next(std::string_view& line) {
    if (position_ == text_.size()) return false;
    if (nextLF_ < position_) nextLF_ = find('\n', position_);
    if (nextCR_ < position_) nextCR_ = find('\r', position_);
    const std::size_t end = std::min(nextLF_, nextCR_);
    line = text_.substr(position_, end - position_);
    position_ = end;
    if (end < text_.size()) {
      const bool crlf = text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n';
      position_ += crlf ? 2 : 1;
    }
    return true;
  }

 private:
  std::size_t find(char c, std::size_t from) const {
    if (from == text_.size()) return from;  // an empty text may have no data pointer for memchr
    const void* found = std::memchr(text_.data() + from, c, text_.size() - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data()) : text_.size();
  }

  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t nextLF_;
  std::size_t nextCR_;
};

/// The text without spaces and tabs at either end.
inline std::string_view withoutBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace vantel
