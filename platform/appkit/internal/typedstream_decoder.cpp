// The old archiver's stream: typed groups of values, shared strings and an
// object table (see the colour-list format notes). Only what colour lists
// hold is understood; anything else is damage.
#include <cstring>
#include <memory>
#include <string_view>
#include <variant>

#include "vantel/platform/appkit/internal/color_list_entries.hpp"
#include "vantel/platform/foundation/byte_reader.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::platform::colorlist {
namespace {

// Heads that are tags rather than small integers.
constexpr int int2 = -127, int4 = -126, real = -125, newItem = -124, nil = -123, end = -122;
constexpr int referenceBase = -110;  // the head value of index 0
// A named colour nests a fallback colour; real lists nest one level.
constexpr int maximumDepth = 8;

struct Damage {};

// Strings and objects are kept once, and every reference to them shares
// them: a long text referred to thousands of times is never copied for each.
using SharedText = std::shared_ptr<const std::string>;
using SharedColor = std::shared_ptr<const Color>;

struct ClassEntry {
  SharedText name;
  std::optional<std::size_t> superclass;  // object-table index
};
struct Pending {};  // an object being read: a reference to it would be a cycle
using TableEntry = std::variant<Pending, ClassEntry, SharedColor, SharedText>;

// Where a value's type letter comes from: the current group's type string,
// and when that is used up, the next group's.
struct Cursor {
  SharedText types;
  std::size_t next = 0;
  bool done() const { return !types || next == types->size(); }
};

class Decoder {
 public:
  Decoder(std::span<const std::uint8_t> bytes, bool littleEndian, TextBudget& budget)
      : reader_(bytes), littleEndian_(littleEndian), budget_(budget) {}

  Entries list() {
    integer();  // the system version
    Cursor top;
    startGroup(top);
    if (readInteger(top) != 1 || !top.done()) throw Damage{};  // the archive's format version
    startGroup(top);
    if (const auto name = readObject(top, 0); name && !std::holds_alternative<SharedText>(objects_[*name]))
      throw Damage{};
    const std::int64_t count = readInteger(top);
    if (count < 0 || !top.done()) throw Damage{};

    Entries entries;
    // Every pair takes a few bytes, so what remains bounds the reservation.
    const auto reserve = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), reader_.remaining() / 3);
    entries.keys.reserve(reserve);
    entries.colors.reserve(reserve);
    for (std::int64_t i = 0; i < count; ++i) {
      startGroup(top);
      const auto color = readObject(top, 0);
      const auto key = readObject(top, 0);
      if (!top.done() || !key || !std::holds_alternative<SharedText>(objects_[*key])) throw Damage{};
      if (color && !std::holds_alternative<SharedColor>(objects_[*color])) throw Damage{};
      entries.keys.push_back(std::get<SharedText>(objects_[*key]));
      entries.colors.push_back(color ? std::get<SharedColor>(objects_[*color]) : nullptr);
    }
    return entries;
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

  // A shared string: new (it joins the string table) or a reference to one.
  SharedText sharedString() {
    const int h = head();
    if (h == newItem) {
      auto text = byteString();
      if (!text) throw Damage{};
      strings_.push_back(std::make_shared<const std::string>(*text));
      return strings_.back();
    }
    const std::int64_t index = integerAfter(h) - referenceBase;
    if (index < 0 || static_cast<std::uint64_t>(index) >= strings_.size()) throw Damage{};
    return strings_[static_cast<std::size_t>(index)];
  }

  // Typed values.
  void startGroup(Cursor& cursor) {
    cursor.types = sharedString();
    cursor.next = 0;
    if (cursor.types->empty()) throw Damage{};
  }

  char nextType(Cursor& cursor) {
    if (cursor.done()) startGroup(cursor);
    return (*cursor.types)[cursor.next++];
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
  std::optional<std::size_t> readObject(Cursor& cursor, int depth) {
    if (nextType(cursor) != '@' || depth > maximumDepth) throw Damage{};
    const int h = head();
    if (h == nil) return std::nullopt;
    if (h != newItem) return reference(h, false);

    const std::size_t index = objects_.size();
    objects_.emplace_back(Pending{});  // the object's index comes before its class's
    const std::size_t cls = classChain();
    if (isKind(cls, "NSColor")) {
      objects_[index] = std::make_shared<const Color>(colorContents(depth));
    } else if (isKind(cls, "NSString")) {
      objects_[index] = std::make_shared<const std::string>(stringContents());
    } else {
      throw Damage{};
    }
    if (head() != end) throw Damage{};
    return index;
  }

  std::size_t reference(int h, bool wantClass) {
    const std::int64_t index = integerAfter(h) - referenceBase;
    if (index < 0 || static_cast<std::uint64_t>(index) >= objects_.size()) throw Damage{};
    const TableEntry& target = objects_[static_cast<std::size_t>(index)];
    if (std::holds_alternative<Pending>(target)) throw Damage{};
    if (std::holds_alternative<ClassEntry>(target) != wantClass) throw Damage{};
    return static_cast<std::size_t>(index);
  }

  // The chain from the object's class up to a class already known or the
  // root; gives the object's own class.
  std::size_t classChain() {
    std::optional<std::size_t> first;
    std::optional<std::size_t> previous;
    for (int links = 0; links < 64; ++links) {
      const int h = head();
      std::optional<std::size_t> link;
      const bool fresh = h == newItem;
      if (fresh) {
        SharedText name = sharedString();
        integer();  // the class version
        objects_.emplace_back(ClassEntry{std::move(name), std::nullopt});
        link = objects_.size() - 1;
      } else if (h != nil) {
        link = reference(h, true);
      }
      if (previous && link) std::get<ClassEntry>(objects_[*previous]).superclass = link;
      if (!first && !link) throw Damage{};  // an object needs a class
      if (!first) first = link;
      if (!fresh) return *first;
      previous = link;
    }
    throw Damage{};
  }

  bool isKind(std::size_t cls, std::string_view name) const {
    std::optional<std::size_t> current = cls;
    for (int steps = 0; current && steps < 64; ++steps) {
      const auto& entry = std::get<ClassEntry>(objects_[*current]);
      if (*entry.name == name) return true;
      current = entry.superclass;
    }
    return false;
  }

  std::string stringContents() {
    Cursor cursor;
    startGroup(cursor);
    if (nextType(cursor) != '+' || !cursor.done()) throw Damage{};
    const auto text = byteString();
    if (!text) throw Damage{};
    std::string repaired = unicode::repairedUTF8(*text);
    if (!budget_.take(repaired.size())) throw Damage{};
    return repaired;
  }

  Color colorContents(int depth) {
    Cursor cursor;
    startGroup(cursor);
    const std::uint8_t kind = readChar(cursor);
    auto floats = [&](std::size_t count) {
      std::vector<double> values(count);
      for (double& value : values) value = readFloat(cursor);
      return values;
    };
    std::optional<Color> color;
    switch (kind) {
      case 1:
      case 2: {
        const auto v = floats(4);
        color = Color::withComponents(kind == 1 ? ColorSpace::genericRGB() : ColorSpace::deviceRGB(),
                                      std::span(v).first(3), v[3]);
        break;
      }
      case 3:
      case 4: {
        const auto v = floats(2);
        color = Color::withComponents(kind == 3 ? ColorSpace::genericGray() : ColorSpace::deviceGray(),
                                      std::span(v).first(1), v[1]);
        break;
      }
      case 5: {
        const auto v = floats(5);
        color = Color::withComponents(ColorSpace::deviceCMYK(), std::span(v).first(4), v[4]);
        break;
      }
      case 6: {
        const auto catalogue = readObject(cursor, depth + 1);
        const auto name = readObject(cursor, depth + 1);
        const auto fallback = readObject(cursor, depth + 1);
        // The colour keeps copies of its names.
        auto text = [&](const std::optional<std::size_t>& index) {
          if (!index || !std::holds_alternative<SharedText>(objects_[*index])) throw Damage{};
          const std::string& shared = *std::get<SharedText>(objects_[*index]);
          if (!budget_.take(shared.size())) throw Damage{};
          return shared;
        };
        if (fallback && !std::holds_alternative<SharedColor>(objects_[*fallback])) throw Damage{};
        color = Color::catalogColor(text(catalogue), text(name));
        break;
      }
      default: throw Damage{};
    }
    if (!cursor.done()) throw Damage{};
    return *color;
  }

  ByteReader reader_;
  bool littleEndian_;
  TextBudget& budget_;
  std::vector<SharedText> strings_;
  std::vector<TableEntry> objects_;
};

}  // namespace

std::optional<Entries> decodeTypedStream(const Data& bytes, TextBudget& budget) {
  static constexpr std::uint8_t little[] = {4, 11, 's', 't', 'r', 'e', 'a', 'm', 't', 'y', 'p', 'e', 'd'};
  static constexpr std::uint8_t big[] = {4, 11, 't', 'y', 'p', 'e', 'd', 's', 't', 'r', 'e', 'a', 'm'};
  if (bytes.size() < sizeof little) return std::nullopt;
  const bool isLittle = std::memcmp(bytes.data(), little, sizeof little) == 0;
  if (!isLittle && std::memcmp(bytes.data(), big, sizeof big) != 0) return std::nullopt;
  try {
    Decoder decoder{std::span(bytes).subspan(sizeof little), isLittle, budget};
    return decoder.list();
  } catch (const Damage&) {
    return std::nullopt;
  }
}

}  // namespace vantel::platform::colorlist
