// The old archiver's stream: typed groups of values, shared strings and an
// object table (see the colour-list format notes). Only what colour lists
// hold is understood; anything else is damage.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>

#include "vantel/platform/color_list/internal/color_list_entries.hpp"
#include "vantel/platform/foundation/byte_reader.hpp"

namespace vantel::platform::colorlist {
namespace {

// Heads that are tags rather than small integers.
constexpr int int2 = -127, int4 = -126, real = -125, newItem = -124, nil = -123, end = -122;
constexpr int referenceBase = -110;  // the head value of index 0
// A named colour nests a fallback colour; real lists nest one level.
constexpr int maximumDepth = 8;

struct Damage {};

// What an object-table entry is. An entry is two numbers, so that the table
// of a list with a million objects is one array, not a million allocations.
enum class Kind : std::uint8_t {
  pending,     // being read: a reference to it would be a cycle
  classEntry,  // the value is its index in the classes
  text,        // the value is its text's number
  color,       // the value is where its contents start in the stream
  namedColor,  // the value is its index in the named colours
};
struct TableEntry {
  Kind kind = Kind::pending;
  std::uint32_t value = 0;
};
struct ClassEntry {
  std::string_view name;
  std::optional<std::uint32_t> superclass;  // object-table index
};
struct NamedColor {
  std::string_view catalogue, name;
};

// Where a value's type letter comes from: the current group's type string,
// and when that is used up, the next group's.
struct Cursor {
  std::string_view types;
  std::size_t next = 0;
  bool done() const { return next == types.size(); }
};

// The numbers of a colour of kinds 1 to 5: its components, then its alpha.
struct Numbers {
  std::uint8_t kind;
  std::array<double, 5> values;
};

// Strings and objects are kept once, as views of the stream or numbers,
// and every reference to them shares them: a long text referred to
// thousands of times is never copied for each.
class Decoder final : public Entries {
 public:
  Decoder(std::span<const std::uint8_t> stream, bool littleEndian, TextBudget& budget)
      : stream_(stream), reader_(stream), littleEndian_(littleEndian), budget_(budget) {}

  void decode() {
    integer();  // the system version
    Cursor top;
    startGroup(top);
    if (readInteger(top) != 1 || !top.done()) throw Damage{};  // the archive's format version
    startGroup(top);
    if (const auto name = readObject(top, 0); name && objects_[*name].kind != Kind::text) throw Damage{};
    const std::int64_t count = readInteger(top);
    if (count < 0 || !top.done()) throw Damage{};

    // A pair takes three bytes at least, a new text five and any other new
    // object four, so what remains bounds the reservations, whatever the
    // count says.
    const auto declared = static_cast<std::uint64_t>(count);
    const std::size_t left = reader_.remaining();
    reserve(std::min<std::uint64_t>(declared, left / 5), std::min<std::uint64_t>(declared, left / 3));
    objects_.reserve(std::min<std::uint64_t>(2 * declared, left / 4));
    for (std::int64_t i = 0; i < count; ++i) {
      startGroup(top);
      const auto color = readObject(top, 0);
      const auto key = readObject(top, 0);
      if (!top.done() || !key || objects_[*key].kind != Kind::text) throw Damage{};
      if (color && !isColor(*color)) throw Damage{};
      addEntry(objects_[*key].value, color.value_or(noColor));
    }
  }

  Color color(std::uint32_t number) override {
    const TableEntry& entry = objects_[number];
    if (entry.kind == Kind::namedColor)
      return Color::catalogColor(std::string(named_[entry.value].catalogue), std::string(named_[entry.value].name));
    // The contents are read again from where they start: they were checked,
    // and every shared string they refer to is known by now.
    reader_ = ByteReader(stream_.subspan(entry.value));
    replaying_ = true;
    Cursor cursor;
    startGroup(cursor);
    const std::uint8_t kind = readChar(cursor);
    return made(numbers(kind, cursor));
  }

 private:
  // The stream's primitives.
  std::int8_t head() {
    const auto byte = reader_.u8();
    if (!byte) throw Damage{};
    return static_cast<std::int8_t>(*byte);
  }

  std::uint64_t raw(std::size_t size) {
    const auto bytes = reader_.take(size);
    if (!bytes) throw Damage{};
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
      value |= static_cast<std::uint64_t>((*bytes)[littleEndian_ ? i : size - 1 - i]) << (8 * i);
    return value;
  }

  std::int64_t integerAfter(int h) {
    if (h == int2) return static_cast<std::int16_t>(raw(2));
    if (h == int4) return static_cast<std::int32_t>(raw(4));
    if (h >= -128 && h <= -111) throw Damage{};  // a tag where a number is due
    return h;
  }
  std::int64_t integer() { return integerAfter(head()); }

  double floatingAfter(int h, bool isDouble) {
    if (h != real) return static_cast<double>(integerAfter(h));  // whole numbers come as integers
    if (isDouble) {
      const std::uint64_t bits = raw(8);
      double value;
      std::memcpy(&value, &bits, 8);
      return value;
    }
    const auto bits = static_cast<std::uint32_t>(raw(4));
    float value;
    std::memcpy(&value, &bits, 4);
    return static_cast<double>(value);
  }

  // An unshared byte string (type '+'), a view of the data; nothing for nil.
  std::optional<std::string_view> byteString() {
    const int h = head();
    if (h == nil) return std::nullopt;
    const std::int64_t length = integerAfter(h);
    if (length < 0) throw Damage{};
    const auto bytes = reader_.take(static_cast<std::uint64_t>(length));
    if (!bytes) throw Damage{};
    return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  }

  // A shared string: new (it joins the string table, unless the stream is
  // being read again) or a reference to one.
  std::string_view sharedString() {
    const int h = head();
    if (h == newItem) {
      const auto text = byteString();
      if (!text) throw Damage{};
      if (!replaying_) strings_.push_back(*text);
      return *text;
    }
    const std::int64_t index = integerAfter(h) - referenceBase;
    if (index < 0 || static_cast<std::uint64_t>(index) >= strings_.size()) throw Damage{};
    return strings_[static_cast<std::size_t>(index)];
  }

  // Typed values.
  void startGroup(Cursor& cursor) {
    cursor.types = sharedString();
    cursor.next = 0;
    if (cursor.types.empty()) throw Damage{};
  }

  char nextType(Cursor& cursor) {
    if (cursor.done()) startGroup(cursor);
    return cursor.types[cursor.next++];
  }

  std::int64_t readInteger(Cursor& cursor) {
    if (std::string_view("ilsqILSQ").find(nextType(cursor)) == std::string_view::npos) throw Damage{};
    return integer();
  }

  double readFloat(Cursor& cursor) {
    const char type = nextType(cursor);
    if (type != 'f' && type != 'd') throw Damage{};
    return floatingAfter(head(), type == 'd');
  }

  std::uint8_t readChar(Cursor& cursor) {
    const char type = nextType(cursor);
    if (type != 'c' && type != 'C') throw Damage{};
    return static_cast<std::uint8_t>(raw(1));  // a char is one raw byte
  }

  // An object value: nil (nothing), a reference, or a new object of a class
  // this decoder knows. Gives its object-table index.
  std::optional<std::uint32_t> readObject(Cursor& cursor, int depth) {
    if (nextType(cursor) != '@' || depth > maximumDepth) throw Damage{};
    const int h = head();
    if (h == nil) return std::nullopt;
    if (h != newItem) return reference(h, false);

    const auto index = static_cast<std::uint32_t>(objects_.size());
    objects_.emplace_back();  // pending: the object's index comes before its class's
    const std::uint32_t cls = classChain();
    TableEntry entry;
    if (isKind(cls, "NSColor")) {
      entry = colorContents(depth);
    } else if (isKind(cls, "NSString")) {
      entry = {Kind::text, stringContents()};
    } else {
      throw Damage{};
    }
    objects_[index] = entry;
    if (head() != end) throw Damage{};
    return index;
  }

  std::uint32_t reference(int h, bool wantClass) {
    const std::int64_t index = integerAfter(h) - referenceBase;
    if (index < 0 || static_cast<std::uint64_t>(index) >= objects_.size()) throw Damage{};
    const TableEntry& target = objects_[static_cast<std::size_t>(index)];
    if (target.kind == Kind::pending) throw Damage{};
    if ((target.kind == Kind::classEntry) != wantClass) throw Damage{};
    return static_cast<std::uint32_t>(index);
  }

  bool isColor(std::uint32_t index) const {
    return objects_[index].kind == Kind::color || objects_[index].kind == Kind::namedColor;
  }

  // The chain from the object's class up to a class already known or the
  // root; gives the object's own class.
  std::uint32_t classChain() {
    std::optional<std::uint32_t> first;
    std::optional<std::uint32_t> previous;
    for (int links = 0; links < 64; ++links) {
      const int h = head();
      std::optional<std::uint32_t> link;
      const bool fresh = h == newItem;
      if (fresh) {
        const std::string_view name = sharedString();
        integer();  // the class version
        classes_.push_back({name, std::nullopt});
        objects_.push_back({Kind::classEntry, static_cast<std::uint32_t>(classes_.size() - 1)});
        link = static_cast<std::uint32_t>(objects_.size() - 1);
      } else if (h != nil) {
        link = reference(h, true);
      }
      if (previous && link) classes_[objects_[*previous].value].superclass = link;
      if (!first && !link) throw Damage{};  // an object needs a class
      if (!first) first = link;
      if (!fresh) return *first;
      previous = link;
    }
    throw Damage{};
  }

  bool isKind(std::uint32_t cls, std::string_view name) const {
    std::optional<std::uint32_t> current = cls;
    for (int steps = 0; current && steps < 64; ++steps) {
      const ClassEntry& entry = classes_[objects_[*current].value];
      if (entry.name == name) return true;
      current = entry.superclass;
    }
    return false;
  }

  // Gives the text's number.
  std::uint32_t stringContents() {
    Cursor cursor;
    startGroup(cursor);
    if (nextType(cursor) != '+' || !cursor.done()) throw Damage{};
    const auto bytes = byteString();
    if (!bytes) throw Damage{};
    const std::uint32_t number = addText(*bytes);
    if (!budget_.take(texts()[number].size())) throw Damage{};
    return number;
  }

  // A colour's kind and numbers, or a named colour's names, checked. Only
  // where the numbers start is kept: they are read again for the colours a
  // list holds, which are often a few of many.
  TableEntry colorContents(int depth) {
    const auto start = static_cast<std::uint32_t>(reader_.position());
    Cursor cursor;
    startGroup(cursor);
    const std::uint8_t kind = readChar(cursor);
    TableEntry entry{Kind::color, start};
    if (kind == 6) {
      const auto catalogue = readObject(cursor, depth + 1);
      const auto name = readObject(cursor, depth + 1);
      const auto fallback = readObject(cursor, depth + 1);
      // The colour keeps copies of its names.
      auto text = [&](const std::optional<std::uint32_t>& index) {
        if (!index || objects_[*index].kind != Kind::text) throw Damage{};
        const std::string_view shared = texts()[objects_[*index].value];
        if (!budget_.take(shared.size())) throw Damage{};
        return shared;
      };
      if (fallback && !isColor(*fallback)) throw Damage{};
      const std::string_view catalogueText = text(catalogue);
      named_.push_back({catalogueText, text(name)});
      entry = {Kind::namedColor, static_cast<std::uint32_t>(named_.size() - 1)};
    } else {
      (void)numbers(kind, cursor);
    }
    if (!cursor.done()) throw Damage{};
    return entry;
  }

  Numbers numbers(std::uint8_t kind, Cursor& cursor) {
    std::size_t count;
    switch (kind) {
      case 1:
      case 2: count = 4; break;
      case 3:
      case 4: count = 2; break;
      case 5: count = 5; break;
      default: throw Damage{};
    }
    Numbers numbers{kind, {}};
    for (std::size_t i = 0; i < count; ++i) numbers.values[i] = readFloat(cursor);
    return numbers;
  }

  static Color made(const Numbers& numbers) {
    const std::span<const double> v(numbers.values);
    switch (numbers.kind) {
      case 1:
      case 2:
        return Color::withComponents(numbers.kind == 1 ? ColorSpace::genericRGB() : ColorSpace::deviceRGB(), v.first(3),
                                     v[3]);
      case 3:
      case 4:
        return Color::withComponents(numbers.kind == 3 ? ColorSpace::genericGray() : ColorSpace::deviceGray(),
                                     v.first(1), v[1]);
      default: return Color::withComponents(ColorSpace::deviceCMYK(), v.first(4), v[4]);
    }
  }

  std::span<const std::uint8_t> stream_;
  ByteReader reader_;
  bool littleEndian_;
  bool replaying_ = false;
  TextBudget& budget_;
  std::vector<std::string_view> strings_;
  std::vector<TableEntry> objects_;
  std::vector<ClassEntry> classes_;
  std::vector<NamedColor> named_;
};

}  // namespace

std::unique_ptr<Entries> decodeTypedStream(const Data& bytes, TextBudget& budget) {
  static constexpr std::uint8_t little[] = {4, 11, 's', 't', 'r', 'e', 'a', 'm', 't', 'y', 'p', 'e', 'd'};
  static constexpr std::uint8_t big[] = {4, 11, 't', 'y', 'p', 'e', 'd', 's', 't', 'r', 'e', 'a', 'm'};
  // Positions and numbers are 32 bits wide; no list comes near 4 GiB.
  if (bytes.size() < sizeof little || bytes.size() > UINT32_MAX) return nullptr;
  const bool isLittle = std::memcmp(bytes.data(), little, sizeof little) == 0;
  if (!isLittle && std::memcmp(bytes.data(), big, sizeof big) != 0) return nullptr;
  try {
    auto decoder = std::make_unique<Decoder>(std::span(bytes).subspan(sizeof little), isLittle, budget);
    decoder->decode();
    return decoder;
  } catch (const Damage&) {
    return nullptr;
  }
}

}  // namespace vantel::platform::colorlist
