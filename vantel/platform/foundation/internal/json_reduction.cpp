#include "vantel/platform/foundation/internal/json_reduction.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>

namespace vantel::platform::json_reduction {
namespace {

using simdjson::error_code;

// simdjson refuses a non-empty array or object inside this many others;
// empty ones it never counts.
constexpr std::size_t maximumOpen = 1023;

// The smallest magnitude that rounds to infinity, 2^1024 - 2^970: a
// number's digits from this on (at the same power of ten) are refused.
constexpr std::string_view infinityDigits =
    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416"
    "692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959"
    "622842914819860834936475292719074168444365510704342711559699508093042880177904174497792";

[[noreturn]] void fail(error_code code) { throw Invalid{code}; }

PaddedText allocate(std::size_t capacity) {
  // Default-initialised, so that the pages never written are never mapped.
  PaddedText text{std::unique_ptr<char[]>(new char[capacity + simdjson::SIMDJSON_PADDING]), 0};
  return text;
}

struct Output {
  PaddedText& text;
  void put(char c) { text.bytes[text.size++] = c; }
  void put(std::string_view s) {
    std::memcpy(text.bytes.get() + text.size, s.data(), s.size());
    text.size += s.size();
  }
};

bool isDelimiter(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ':' || c == '[' || c == ']' || c == '{' ||
         c == '}';
}

int hexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the UTF-8 sequence at `at`, or 0 when it is not one.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) -> unsigned {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
  };
  const unsigned b0 = byte(at);
  if (b0 < 0x80) return 1;
  const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
  if (b0 >= 0xC2 && b0 <= 0xDF) return continuation(at + 1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    const unsigned b1 = byte(at + 1);
    const unsigned low = b0 == 0xE0 ? 0xA0 : 0x80, high = b0 == 0xED ? 0x9F : 0xBF;
    return b1 >= low && b1 <= high && continuation(at + 2) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    const unsigned b1 = byte(at + 1);
    const unsigned low = b0 == 0xF0 ? 0x90 : 0x80, high = b0 == 0xF4 ? 0x8F : 0xBF;
    return b1 >= low && b1 <= high && continuation(at + 2) && continuation(at + 3) ? 4 : 0;
  }
  return 0;
}

// The faults simdjson finds before it reads any structure, in the order in
// which it reports them: a string left open, a control character in a
// string, bytes that are not UTF-8. A backslash escapes the next byte
// wherever it stands.
std::optional<error_code> textFault(std::string_view text) {
  bool inString = false, unescaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      if (inString && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0x20) unescaped = true;
      ++i;
    } else if (c == '"') {
      inString = !inString;
    } else if (inString && c < 0x20) {
      unescaped = true;
    }
  }
  if (inString) return simdjson::UNCLOSED_STRING;
  if (unescaped) return simdjson::UNESCAPED_CHARS;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = utf8Length(text, i);
    if (length == 0) return simdjson::UTF8_ERROR;
    i += length;
  }
  return std::nullopt;
}

// Whether the text opens an array or object whose closing bracket is not
// its last token.
bool rootUnmatched(std::string_view text) {
  constexpr std::string_view whitespace = " \t\n\r";
  const std::size_t first = text.find_first_not_of(whitespace), last = text.find_last_not_of(whitespace);
  if (first == std::string_view::npos) return false;
  if (text[first] == '{') return text[last] != '}';
  if (text[first] == '[') return text[last] != ']';
  return false;
}

// Whether the significant digits `digits` (no leading zero), at the power
// of ten `power` for the first, round to an infinite double.
bool overflows(std::string_view digits, std::int64_t power) {
  if (digits.empty() || power < 308) return false;
  if (power > 308) return true;
  for (std::size_t i = 0; i < infinityDigits.size(); ++i) {
    const char d = i < digits.size() ? digits[i] : '0';
    if (d != infinityDigits[i]) return d > infinityDigits[i];
  }
  return true;
}

class Reducer {
 public:
  Reducer(std::string_view text, const JSONReadShape& shape) : text_(text), shape_(shape) {}

  Reduced run() {
    Reduced out;
    // Nothing copied is longer than its source but a widened integer, which
    // gains two bytes on at least twenty.
    const std::size_t capacity = text_.size() + text_.size() / 10 + 8;
    out.root = allocate(capacity);
    reduced_ = &out;
    Output root{out.root};
    whitespace();
    if (at_ == text_.size()) fail(simdjson::EMPTY);
    if (peek() == '{')
      rootObject(root);
    else
      keptValue(root, 0);
    whitespace();
    if (at_ != text_.size()) fail(simdjson::TAPE_ERROR);
    return out;
  }

  bool sawWideInteger() const { return sawWide_; }

 private:
  int peek() const { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_]) : -1; }

  void whitespace() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++at_;
    }
  }

  void expect(char c) {
    whitespace();
    if (peek() != c) fail(simdjson::TAPE_ERROR);
    ++at_;
  }

  // After `[` or `{`: whether the container is empty (then consumed).
  bool closesAt(char close) {
    whitespace();
    if (peek() != close) return false;
    ++at_;
    return true;
  }

  void open(std::size_t depth) const {
    if (depth >= maximumOpen) fail(simdjson::DEPTH_ERROR);
  }

  // A string at the cursor; its text, unescaped, goes into `key` while it
  // fits, and `fits` says whether it all did.
  void string(char* key, std::size_t keyCapacity, std::size_t& keyLength, bool& fits) {
    ++at_;  // the quote
    keyLength = 0;
    fits = true;
    const auto keep = [&](char c) {
      if (key == nullptr) return;
      if (keyLength < keyCapacity)
        key[keyLength++] = c;
      else
        fits = false;
    };
    while (true) {
      if (key == nullptr) skipPlainText();
      if (at_ >= text_.size()) fail(simdjson::UNCLOSED_STRING);
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return;
      }
      if (c < 0x20) fail(simdjson::UNESCAPED_CHARS);
      if (c == '\\') {
        escape(keep);
        continue;
      }
      const std::size_t length = utf8Length(text_, at_);
      if (length == 0) fail(simdjson::UTF8_ERROR);
      for (std::size_t i = 0; i < length; ++i) keep(text_[at_ + i]);
      at_ += length;
    }
  }

  // Past the bytes of a string that need no look of their own: ASCII from
  // the space on, but the quote and the backslash; eight at a time.
  void skipPlainText() {
    constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    const auto hasZero = [](std::uint64_t w) { return (w - ones) & ~w & highs; };
    while (at_ + 8 <= text_.size()) {
      std::uint64_t w;
      std::memcpy(&w, text_.data() + at_, 8);
      const std::uint64_t special =
          (w & highs) | ((w - ones * 0x20) & ~w & highs) | hasZero(w ^ (ones * '"')) | hasZero(w ^ (ones * '\\'));
      if (special != 0) break;
      at_ += 8;
    }
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return;
      ++at_;
    }
  }

  template <typename Keep>
  void escape(Keep& keep) {
    const int c = at_ + 1 < text_.size() ? static_cast<unsigned char>(text_[at_ + 1]) : -1;
    at_ += 2;
    switch (c) {
      case '"': keep('"'); return;
      case '\\': keep('\\'); return;
      case '/': keep('/'); return;
      case 'b': keep('\b'); return;
      case 'f': keep('\f'); return;
      case 'n': keep('\n'); return;
      case 'r': keep('\r'); return;
      case 't': keep('\t'); return;
      case 'u': break;
      default: fail(simdjson::STRING_ERROR);
    }
    std::uint32_t code = hex4();
    if (code >= 0xD800 && code < 0xDC00) {
      if (at_ + 1 >= text_.size() || text_[at_] != '\\' || text_[at_ + 1] != 'u') fail(simdjson::STRING_ERROR);
      at_ += 2;
      const std::uint32_t low = hex4();
      if (low < 0xDC00 || low > 0xDFFF) fail(simdjson::STRING_ERROR);
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      fail(simdjson::STRING_ERROR);
    }
    if (code < 0x80) {
      keep(static_cast<char>(code));
    } else if (code < 0x800) {
      keep(static_cast<char>(0xC0 | (code >> 6)));
      keep(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      keep(static_cast<char>(0xE0 | (code >> 12)));
      keep(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      keep(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      keep(static_cast<char>(0xF0 | (code >> 18)));
      keep(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      keep(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      keep(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  std::uint32_t hex4() {
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = at_ < text_.size() ? hexValue(static_cast<unsigned char>(text_[at_])) : -1;
      if (digit < 0) fail(simdjson::STRING_ERROR);
      code = code << 4 | static_cast<std::uint32_t>(digit);
      ++at_;
    }
    return code;
  }

  void skipString() {
    std::size_t length = 0;
    bool fits = true;
    string(nullptr, 0, length, fits);
  }

  // A number at the cursor, checked as simdjson checks it: the JSON
  // grammar, a delimiter after it, and a finite value. A whole number
  // beyond 64 bits is read as the double it means; copied, it gains ".0" so
  // that simdjson reads it so too.
  void number(Output* out) {
    const std::size_t start = at_;
    const bool negative = peek() == '-';
    if (negative) ++at_;
    const std::size_t intStart = at_;
    if (peek() == '0') {
      ++at_;
    } else if (peek() >= '1' && peek() <= '9') {
      while (peek() >= '0' && peek() <= '9') ++at_;
    } else {
      fail(simdjson::NUMBER_ERROR);
    }
    const std::size_t intEnd = at_;
    std::size_t fracStart = at_, fracEnd = at_;
    bool whole = true;
    if (peek() == '.') {
      whole = false;
      fracStart = ++at_;
      while (peek() >= '0' && peek() <= '9') ++at_;
      fracEnd = at_;
      if (fracEnd == fracStart) fail(simdjson::NUMBER_ERROR);
    }
    std::int64_t exponent = 0;
    if (peek() == 'e' || peek() == 'E') {
      whole = false;
      ++at_;
      bool negativeExponent = false;
      if (peek() == '+' || peek() == '-') negativeExponent = text_[at_++] == '-';
      const std::size_t expStart = at_;
      while (peek() >= '0' && peek() <= '9') {
        // Far beyond any power a double reaches, and far from overflowing.
        if (exponent < 1'000'000'000'000) exponent = exponent * 10 + (text_[at_] - '0');
        ++at_;
      }
      if (at_ == expStart) fail(simdjson::NUMBER_ERROR);
      if (negativeExponent) exponent = -exponent;
    }
    if (at_ < text_.size() && !isDelimiter(peek())) fail(simdjson::NUMBER_ERROR);

    const std::string_view intDigits = text_.substr(intStart, intEnd - intStart);
    bool wide = false;
    if (whole) {
      const std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
      wide = intDigits.size() > limit.size() || (intDigits.size() == limit.size() && intDigits > limit);
      if (wide && intDigits.size() > infinityDigits.size() - 1 &&
          overflows(intDigits, static_cast<std::int64_t>(intDigits.size()) - 1))
        fail(simdjson::NUMBER_ERROR);
      if (wide) sawWide_ = true;
    } else {
      // The significant digits and the power of ten of the first.
      std::int64_t power = 0;
      std::string_view digits;
      if (intDigits != "0") {
        power = static_cast<std::int64_t>(intDigits.size()) - 1;
        digits = text_.substr(intStart, fracEnd - intStart);
      } else {
        std::size_t first = fracStart;
        while (first < fracEnd && text_[first] == '0') ++first;
        if (first < fracEnd) {
          power = -static_cast<std::int64_t>(first - fracStart) - 1;
          digits = text_.substr(first, fracEnd - first);
        }
      }
      if (!digits.empty() && power + exponent >= 308 && overflows(significant(digits), power + exponent))
        fail(simdjson::NUMBER_ERROR);
    }
    if (out != nullptr) {
      out->put(text_.substr(start, at_ - start));
      if (wide) out->put(".0");
    }
  }

  // Only the power check needs the digits, and only their first few
  // hundred, with the decimal point left out: at power 308 the number has
  // at most 309 digits before its point.
  std::string_view significant(std::string_view digits) {
    digitBuffer_.clear();
    for (const char c : digits) {
      if (c == '.') continue;
      digitBuffer_ += c;
      if (digitBuffer_.size() > infinityDigits.size()) {
        // Any further digit can only raise a tie with the limit, and the
        // limit's last digit is not a zero: the comparison is decided.
        break;
      }
    }
    return digitBuffer_;
  }

  void atom(std::string_view word, error_code code, Output* out) {
    if (text_.substr(at_, word.size()) != word) fail(code);
    at_ += word.size();
    if (at_ < text_.size() && !isDelimiter(peek())) fail(code);
    if (out != nullptr) out->put(word);
  }

  // A value that is no array or object, copied when `out` is given.
  void scalar(Output* out) {
    switch (peek()) {
      case '"': {
        const std::size_t start = at_;
        skipString();
        if (out != nullptr) out->put(text_.substr(start, at_ - start));
        return;
      }
      case 't': return atom("true", simdjson::T_ATOM_ERROR, out);
      case 'f': return atom("false", simdjson::F_ATOM_ERROR, out);
      case 'n': return atom("null", simdjson::N_ATOM_ERROR, out);
      default:
        if (peek() == '-' || (peek() >= '0' && peek() <= '9')) return number(out);
        fail(simdjson::TAPE_ERROR);
    }
  }

  // Checks one value without keeping anything of it, inside `depth`
  // non-empty containers, in memory that does not grow with it.
  void skipValue(std::size_t depth) {
    // The kinds of the containers open within this value, object as true.
    std::vector<bool>& objects = openKinds_;
    const std::size_t base = objects.size();
    enum class Next { value, key, after } next = Next::value;
    while (true) {
      if (next == Next::value) {
        whitespace();
        const int c = peek();
        if (c == '[' || c == '{') {
          ++at_;
          const bool object = c == '{';
          if (closesAt(object ? '}' : ']')) {
            next = Next::after;
            continue;
          }
          open(depth + objects.size() - base);
          objects.push_back(object);
          next = object ? Next::key : Next::value;
          continue;
        }
        scalar(nullptr);
        next = Next::after;
      } else if (next == Next::key) {
        whitespace();
        if (peek() != '"') fail(simdjson::TAPE_ERROR);
        skipString();
        expect(':');
        next = Next::value;
      } else {
        if (objects.size() == base) return;
        whitespace();
        const int c = peek();
        const bool object = objects.back();
        if (c == ',') {
          ++at_;
          next = object ? Next::key : Next::value;
        } else if (c == (object ? '}' : ']')) {
          ++at_;
          objects.pop_back();
        } else {
          fail(simdjson::TAPE_ERROR);
        }
      }
    }
  }

  // A value read as a scalar: a container is checked and kept empty, of
  // its kind, so that a reader finds the type it would have found.
  void keptValue(Output& out, std::size_t depth) {
    whitespace();
    const int c = peek();
    if (c == '[' || c == '{') {
      skipValue(depth);
      out.put(c == '[' ? "[]" : "{}");
      return;
    }
    scalar(&out);
  }

  // An object at the cursor, keeping the first member of each of `keys`;
  // `member` is called with the cursor on the value of each kept one and
  // its index in `keys`, and writes it.
  template <typename Member>
  void object(Output& out, std::size_t depth, const std::vector<std::string_view>& keys, Member&& member) {
    ++at_;
    out.put('{');
    if (closesAt('}')) {
      out.put('}');
      return;
    }
    open(depth);
    std::uint64_t seen = 0;
    bool first = true;
    while (true) {
      whitespace();
      if (peek() != '"') fail(simdjson::TAPE_ERROR);
      const std::size_t keyStart = at_;
      char key[32];
      std::size_t length = 0;
      bool fits = true;
      string(key, sizeof key, length, fits);
      const std::size_t keyEnd = at_;
      expect(':');
      std::size_t index = keys.size();
      if (fits) {
        const std::string_view name(key, length);
        for (std::size_t i = 0; i < keys.size() && i < 64; ++i)
          if (keys[i] == name) index = i;
      }
      if (index < keys.size() && (seen & (std::uint64_t{1} << index)) == 0) {
        seen |= std::uint64_t{1} << index;
        if (!first) out.put(',');
        first = false;
        out.put(text_.substr(keyStart, keyEnd - keyStart));
        out.put(':');
        member(index, depth + 1);
      } else {
        skipValue(depth + 1);
      }
      whitespace();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      if (peek() == '}') {
        ++at_;
        out.put('}');
        return;
      }
      fail(simdjson::TAPE_ERROR);
    }
  }

  void rootObject(Output& out) {
    const std::vector<std::string_view>& keys = shape_.keys;
    object(out, 0, keys, [&](std::size_t index, std::size_t depth) {
      whitespace();
      if (keys[index] == shape_.arrayKey && peek() == '[') {
        out.put("[]");
        elements(depth);
      } else {
        keptValue(out, depth);
      }
    });
  }

  // The array's elements, each written to the elements' text.
  void elements(std::size_t depth) {
    Reduced& reduced = *reduced_;
    reduced.streamed = true;
    reduced.elements = allocate(text_.size() + text_.size() / 10 + 8);
    Output out{reduced.elements};
    ++at_;
    if (closesAt(']')) return;
    open(depth);
    std::size_t batchStart = 0;
    while (true) {
      whitespace();
      if (peek() == '{')
        object(out, depth + 1, shape_.elementKeys,
               [&](std::size_t, std::size_t memberDepth) { keptValue(out, memberDepth); });
      else
        keptValue(out, depth + 1);
      out.put(',');
      ++reduced.count;
      if (out.text.size - batchStart >= batchBytes) {
        reduced.batchEnds.push_back(out.text.size);
        batchStart = out.text.size;
      }
      whitespace();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      if (peek() == ']') {
        ++at_;
        break;
      }
      fail(simdjson::TAPE_ERROR);
    }
    if (out.text.size > batchStart) reduced.batchEnds.push_back(out.text.size);
  }

  std::string_view text_;
  const JSONReadShape& shape_;
  Reduced* reduced_ = nullptr;
  std::size_t at_ = 0;
  bool sawWide_ = false;
  std::vector<bool> openKinds_;
  std::string digitBuffer_;
};

}  // namespace

Reduced reduce(std::string_view text, const JSONReadShape& shape) {
  Reducer reducer(text, shape);
  try {
    return reducer.run();
  } catch (const Invalid& invalid) {
    // simdjson reads the whole text for these before any structure.
    if (const auto fault = textFault(text)) throw Invalid{*fault};
    // Then it matches the first bracket with the last token.
    if (rootUnmatched(text)) throw Invalid{simdjson::TAPE_ERROR};
    // It stops at the first fault of structure; a whole number beyond 64
    // bits before it was one, which the reader only reads again when there
    // is no other.
    if (reducer.sawWideInteger()) throw Invalid{simdjson::NUMBER_ERROR};
    throw;
  }
}

}  // namespace vantel::platform::json_reduction
