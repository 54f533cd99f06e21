#include "vantel/platform/foundation/json_writer.hpp"

#include "vantel/platform/unicode/unicode_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vantel::platform {
namespace {

class Writer {
 public:
  explicit Writer(const JSONEncoder& settings) : settings_(settings) {}

  void write(const JSONValue& value, int depth) {
    std::visit([&](const auto& v) { writeValue(v, depth); }, value.storage);
  }

  Data take() { return std::move(out_); }

 private:
  void append(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
  void append(char c) { out_.push_back(static_cast<std::uint8_t>(c)); }

  void newline(int depth) {
    if (!settings_.prettyPrinted) return;
    append('\n');
    out_.insert(out_.end(), static_cast<std::size_t>(depth) * 2, ' ');
  }

  void writeValue(std::nullptr_t, int) { append("null"); }
  void writeValue(bool value, int) { append(value ? "true" : "false"); }

  void writeValue(std::int64_t value, int) {
    char buffer[24];
    append(std::string_view(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr));
  }

  void writeValue(double value, int) {
    if (!std::isfinite(value)) throw EncodingError(path(), "a number that is not finite cannot be written as JSON");
    char buffer[32];
    append(std::string_view(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr));
  }

  void writeValue(const std::string& text, int) {
    static constexpr char hex[] = "0123456789abcdef";
    // Text that is not UTF-8 would make the whole document invalid.
    const std::string repaired = unicode::isValidUTF8(text) ? std::string() : unicode::repairedUTF8(text);
    const std::string& value = repaired.empty() ? text : repaired;
    append('"');
    for (std::size_t i = 0; i < value.size(); ++i) {
      const char c = value[i];
      // DEL and the C1 controls (U+0080 to U+009F, C2 80 to C2 9F in UTF-8)
      // are valid in JSON strings, but a terminal that shows them obeys them.
      const auto next = i + 1 < value.size() ? static_cast<unsigned char>(value[i + 1]) : 0u;
      if (c == '\x7F' || (static_cast<unsigned char>(c) == 0xC2 && next >= 0x80 && next <= 0x9F)) {
        const unsigned code = c == '\x7F' ? 0x7Fu : next;
        append("\\u00");
        append(hex[code >> 4]);
        append(hex[code & 0xF]);
        if (c != '\x7F') ++i;
        continue;
      }
      switch (c) {
        case '"': append("\\\""); break;
        case '\\': append("\\\\"); break;
        case '/': append("\\/"); break;
        case '\b': append("\\b"); break;
        case '\f': append("\\f"); break;
        case '\n': append("\\n"); break;
        case '\r': append("\\r"); break;
        case '\t': append("\\t"); break;
        default:
          if (static_cast<unsigned char>(c) < 0x20) {
            append("\\u00");
            append(hex[(c >> 4) & 0xF]);
            append(hex[c & 0xF]);
          } else {
            append(c);
          }
      }
    }
    append('"');
  }

  void writeValue(const Date& value, int depth) {
    // The reader takes the years 0000 to 9999 only: a later or earlier date
    // would be saved and never read again.
    if (!hasFourDigitYear(value)) throw EncodingError(path(), "the date lies outside the years 0000 to 9999");
    writeValue(iso8601String(value), depth);
  }

  void writeValue(const JSONValue::Array& array, int depth) {
    if (array.empty()) return append("[]");
    append('[');
    for (std::size_t i = 0; i < array.size(); ++i) {
      if (i > 0) append(',');
      newline(depth + 1);
      path_.push_back(Segment{nullptr, i});
      write(array[i], depth + 1);
      path_.pop_back();
    }
    newline(depth);
    append(']');
  }

  void writeValue(const JSONValue::Object& object, int depth) {
    if (object.empty()) return append("{}");
    std::vector<const std::pair<std::string, JSONValue>*> members;
    members.reserve(object.size());
    for (const auto& member : object) members.push_back(&member);
    if (settings_.sortedKeys)
      std::sort(members.begin(), members.end(), [](auto* a, auto* b) { return a->first < b->first; });
    append('{');
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i > 0) append(',');
      newline(depth + 1);
      writeValue(members[i]->first, depth + 1);
      append(settings_.prettyPrinted ? " : " : ":");
      path_.push_back(Segment{&members[i]->first, 0});
      write(members[i]->second, depth + 1);
      path_.pop_back();
    }
    newline(depth);
    append('}');
  }

  // The way to the value being written, only spelled out for an error.
  struct Segment {
    const std::string* key;
    std::size_t index;
  };

  std::string path() const {
    std::string text;
    for (const Segment& segment : path_) {
      if (segment.key != nullptr) {
        if (!text.empty()) text += '.';
        text += *segment.key;
      } else {
        char buffer[24];
        text += '[';
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, segment.index).ptr);
        text += ']';
      }
    }
    return text;
  }

  const JSONEncoder& settings_;
  Data out_;
  std::vector<Segment> path_;
};

}  // namespace

EncodingError::EncodingError(std::string codingPath_, const std::string& description)
    : std::runtime_error("invalid value" + (codingPath_.empty() ? std::string() : " at " + codingPath_) + ": " +
                         description),
      codingPath(std::move(codingPath_)) {}

Data JSONEncoder::encode(const JSONValue& value) const {
  Writer writer(*this);
  writer.write(value, 0);
  return writer.take();
}

}  // namespace vantel::platform
