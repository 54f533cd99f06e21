#include "vantel/platform/foundation/json_reader.hpp"

#include <simdjson.h>

#include "vantel/platform/foundation/internal/json_reduction.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>
#include <vector>

namespace vantel::platform {

struct JSONNode::Element {
  simdjson::dom::element value;
};

struct JSONDecoder::Parser {
  simdjson::dom::parser parser;
};

struct JSONNode::Stream {
  std::string_view key;  // the shape's, which outlives the reading
  json_reduction::PaddedText elements;
  std::vector<std::size_t> batchEnds;
  std::size_t count = 0;
  // One batch at a time, as an array text and its tree.
  simdjson::dom::parser parser;
  json_reduction::PaddedText batch;
};

namespace {

static_assert(std::is_trivially_copyable_v<JSONNode::Element> && sizeof(JSONNode::Element) <= 16 &&
              alignof(JSONNode::Element) <= 8);

using simdjson::dom::element_type;
using Kind = DecodingError::Kind;

const char* typeName(element_type type) {
  switch (type) {
    case element_type::ARRAY: return "an array";
    case element_type::OBJECT: return "an object";
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE: return "a number";
    case element_type::STRING: return "a string";
    case element_type::BOOL: return "a boolean";
    case element_type::NULL_VALUE: return "null";
  }
  return "a value";
}

// Whether the digits of a whole number, without its sign, lie beyond the
// 64-bit integers that simdjson reads: below -2^63 or from 2^64 up.
bool beyondSixtyFourBits(std::string_view digits, bool negative) {
  const std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
  return digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit);
}

// Calls `insertAt` with the end of every whole number beyond 64 bits outside
// strings, in order.
template <typename InsertAt>
void forEachWideInteger(std::string_view text, InsertAt&& insertAt) {
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      ++i;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      const bool negative = c == '-';
      if (negative) ++i;
      const std::size_t digitsStart = i;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
      const bool whole = i == text.size() || (text[i] != '.' && text[i] != 'e' && text[i] != 'E');
      if (whole && beyondSixtyFourBits(text.substr(digitsStart, i - digitsStart), negative)) insertAt(i);
      while (i < text.size() && (text[i] == '.' || text[i] == 'e' || text[i] == 'E' || text[i] == '+' ||
                                 text[i] == '-' || (text[i] >= '0' && text[i] <= '9')))
        ++i;
    } else {
      ++i;
    }
  }
}

// The text with ".0" after every whole number beyond 64 bits, outside
// strings, so that simdjson reads it as the double that JSON means (writers
// such as JavaScript's print large doubles in full); nothing when there is
// none. Text that is no JSON may come out as any other text that is none.
// The copy is sized first and padded as simdjson needs, so that a large
// document is held once more, not twice.
std::optional<simdjson::padded_string> withWideIntegersAsDoubles(std::string_view text) {
  std::vector<std::size_t> ends;
  forEachWideInteger(text, [&](std::size_t at) { ends.push_back(at); });
  if (ends.empty()) return std::nullopt;
  simdjson::padded_string out(text.size() + 2 * ends.size());
  if (out.data() == nullptr) throw std::bad_alloc();
  char* to = out.data();
  std::size_t copied = 0;
  for (const std::size_t at : ends) {
    to = std::copy(text.data() + copied, text.data() + at, to);
    *to++ = '.';
    *to++ = '0';
    copied = at;
  }
  std::copy(text.data() + copied, text.data() + text.size(), to);
  return out;
}

}  // namespace

void JSONNode::appendPath(std::string& out) const {
  if (parent_ == nullptr) return;
  parent_->appendPath(out);
  if (isIndex_) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, index_).ptr;
    out += '[';
    out.append(buffer, end);
    out += ']';
  } else {
    if (!out.empty()) out += '.';
    out += key_;
  }
}

JSONNode::JSONNode(const Element& element, const JSONNode* parent, std::string_view key) : parent_(parent), key_(key) {
  std::memcpy(element_, &element, sizeof(Element));
}

JSONNode::JSONNode(const Element& element, const JSONNode* parent, std::size_t index)
    : parent_(parent), index_(index), isIndex_(true) {
  std::memcpy(element_, &element, sizeof(Element));
}

const JSONNode::Element& JSONNode::element() const { return *std::launder(reinterpret_cast<const Element*>(element_)); }

bool JSONNode::isNull() const { return element().value.is_null(); }

std::string JSONNode::codingPath() const {
  std::string path;
  appendPath(path);
  return path;
}

void JSONNode::mismatch(const char* expected) const {
  const element_type found = element().value.type();
  if (found == element_type::NULL_VALUE)
    throw DecodingError(Kind::valueNotFound, codingPath(), std::string("expected ") + expected + " but found null");
  throw DecodingError(Kind::typeMismatch, codingPath(),
                      std::string("expected ") + expected + " but found " + typeName(found));
}

namespace {

[[noreturn]] void notJSON(simdjson::error_code error) {
  throw DecodingError(Kind::dataCorrupted, "",
                      std::string("the data is not valid JSON (") + simdjson::error_message(error) + ")");
}

}  // namespace

void JSONNode::forEachElement(const std::function<void(const JSONNode&)>& visit) const& {
  if (stream_ != nullptr && parent_ != nullptr) {
    Stream& stream = const_cast<Stream&>(*stream_);
    std::size_t index = 0, start = 0;
    for (const std::size_t end : stream.batchEnds) {
      // The batch's elements between brackets, its last comma left out.
      char* to = stream.batch.bytes.get();
      to[0] = '[';
      std::memcpy(to + 1, stream.elements.bytes.get() + start, end - start - 1);
      to[end - start] = ']';
      std::memset(to + end - start + 1, 0, simdjson::SIMDJSON_PADDING);
      simdjson::dom::array elements;
      const auto error = stream.parser.parse(to, end - start + 1, false).get(elements);
      if (error != simdjson::SUCCESS) notJSON(error);  // checked before; only memory can fail here
      for (simdjson::dom::element value : elements) visit(JSONNode(Element{value}, this, index++));
      start = end;
    }
    return;
  }
  simdjson::dom::array elements;
  if (element().value.get_array().get(elements) != simdjson::SUCCESS) mismatch("an array");
  std::size_t index = 0;
  for (simdjson::dom::element value : elements) visit(JSONNode(Element{value}, this, index++));
}

std::size_t JSONNode::count() const {
  if (stream_ != nullptr && parent_ != nullptr) return stream_->count;
  simdjson::dom::array elements;
  if (element().value.get_array().get(elements) != simdjson::SUCCESS) mismatch("an array");
  return elements.size();
}

// The first member with the key, as `at_key` finds it, but with the key as
// the document holds it: a node keeps its key for its path and must not
// point into the caller's text, which may be a temporary.
std::optional<JSONNode> JSONNode::find(std::string_view key) const {
  simdjson::dom::object fields;
  if (element().value.get_object().get(fields) != simdjson::SUCCESS) mismatch("an object");
  for (const simdjson::dom::key_value_pair field : fields)
    if (field.key == key) {
      JSONNode found(Element{field.value}, this, field.key);
      if (stream_ != nullptr && parent_ == nullptr && key == stream_->key) found.stream_ = stream_;
      return found;
    }
  return std::nullopt;
}

JSONNode JSONNode::member(std::string_view key) const& {
  auto found = find(key);
  if (!found) throw DecodingError(Kind::keyNotFound, codingPath(), "no value for the key \"" + std::string(key) + "\"");
  return *found;
}

std::optional<JSONNode> JSONNode::memberIfPresent(std::string_view key) const& {
  auto found = find(key);
  if (found && found->isNull()) return std::nullopt;
  return found;
}

std::string_view JSONNode::string() const {
  std::string_view result;
  if (element().value.get_string().get(result) != simdjson::SUCCESS) mismatch("a string");
  return result;
}

double JSONNode::number() const {
  switch (element().value.type()) {
    case element_type::INT64: return static_cast<double>(element().value.get_int64().value_unsafe());
    case element_type::UINT64: return static_cast<double>(element().value.get_uint64().value_unsafe());
    case element_type::DOUBLE: return element().value.get_double().value_unsafe();
    default: mismatch("a number");
  }
}

std::int64_t JSONNode::int64() const {
  switch (element().value.type()) {
    case element_type::INT64: return element().value.get_int64().value_unsafe();
    case element_type::UINT64: break;
    case element_type::DOUBLE: {
      // An integer text in range is read as one (above); as a double, -2^63
      // is where every text from -2^63 - 1024 rounds to, which is out of
      // range, and 2^63 is out of range itself.
      const double value = element().value.get_double().value_unsafe();
      if (std::trunc(value) == value && value > -9223372036854775808.0 && value < 9223372036854775808.0)
        return static_cast<std::int64_t>(value);
      break;
    }
    default: mismatch("an integer");
  }
  throw DecodingError(Kind::dataCorrupted, codingPath(), "the number does not fit in a signed 64-bit integer");
}

bool JSONNode::boolean() const {
  bool result = false;
  if (element().value.get_bool().get(result) != simdjson::SUCCESS) mismatch("a boolean");
  return result;
}

Date JSONNode::date() const {
  const std::string_view text = string();
  const auto date = dateFromISO8601(text);
  if (!date) throw DecodingError(Kind::dataCorrupted, codingPath(), "expected an ISO 8601 date-time");
  // An offset can carry a date past the years the writer prints; such a
  // document would be saved but never read again.
  if (!hasFourDigitYear(*date))
    throw DecodingError(Kind::dataCorrupted, codingPath(), "the date lies outside the years 0000 to 9999");
  return *date;
}

JSONDecoder::JSONDecoder() : parser_(std::make_unique<Parser>()) {}
JSONDecoder::~JSONDecoder() = default;

const JSONNode& JSONDecoder::parse(const Data& data) {
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  // A UTF-8 byte-order mark is no part of the JSON value.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // simdjson reads past the end of the text, so it needs a padded copy.
  // Given the text alone it would keep its own copy for as long as the
  // decoder lives; this one goes as soon as the tree is built, which holds
  // no pointer into it.
  simdjson::dom::element root;
  simdjson::error_code error;
  {
    const simdjson::padded_string padded(text);
    if (padded.data() == nullptr) throw std::bad_alloc();
    error = parser_->parser.parse(padded).get(root);
  }
  if (error == simdjson::NUMBER_ERROR) {
    if (const auto widened = withWideIntegersAsDoubles(text);
        widened && parser_->parser.parse(*widened).get(root) == simdjson::SUCCESS)
      error = simdjson::SUCCESS;
  }
  if (error != simdjson::SUCCESS) notJSON(error);
  stream_.reset();
  root_.emplace(JSONNode(JSONNode::Element{root}, nullptr, std::string_view{}));
  return *root_;
}

const JSONNode& JSONDecoder::parse(const Data& data, const JSONReadShape& shape) {
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  json_reduction::Reduced reduced;
  try {
    reduced = json_reduction::reduce(text, shape);
  } catch (const json_reduction::Invalid& invalid) {
    notJSON(invalid.code);
  }
  // The tree holds no pointer into its text, which goes as soon as it is
  // built.
  simdjson::dom::element root;
  {
    const json_reduction::PaddedText rootText = std::move(reduced.root);
    std::memset(rootText.bytes.get() + rootText.size, 0, simdjson::SIMDJSON_PADDING);
    if (const auto error = parser_->parser.parse(rootText.bytes.get(), rootText.size, false).get(root);
        error != simdjson::SUCCESS)
      notJSON(error);
  }
  stream_.reset();
  if (reduced.streamed) {
    auto stream = std::make_unique<JSONNode::Stream>();
    stream->key = shape.arrayKey;
    stream->count = reduced.count;
    std::size_t largest = 0, start = 0;
    for (const std::size_t end : reduced.batchEnds) {
      largest = std::max(largest, end - start);
      start = end;
    }
    stream->batch = json_reduction::PaddedText{
        std::unique_ptr<char[]>(new char[largest + 2 + simdjson::SIMDJSON_PADDING]), largest + 2};
    stream->elements = std::move(reduced.elements);
    stream->batchEnds = std::move(reduced.batchEnds);
    stream_ = std::move(stream);
  }
  root_.emplace(JSONNode(JSONNode::Element{root}, nullptr, std::string_view{}));
  root_->stream_ = stream_.get();
  return *root_;
}

}  // namespace vantel::platform
