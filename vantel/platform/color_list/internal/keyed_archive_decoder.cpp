// The keyed archiver's form: a binary property list, read in place, whose
// objects refer to each other by UID. Each archived object is decoded at
// most once and shared by every reference to it, so neither the references
// nor the plist's own sharing multiply the work. What was decoded is found
// by the object's index in plain arrays, not in a map of nodes.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vantel/platform/color_list/internal/bplist_shape.hpp"
#include "vantel/platform/color_list/internal/color_list_entries.hpp"
#include "vantel/platform/foundation/byte_reader.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::platform::colorlist {
namespace {

struct Damage {};

// A named colour nests a fallback colour; real lists nest one level.
constexpr int maximumDepth = 8;
// Distinct ICC profiles one list may open. Opening one is costly (Little
// CMS tabulates its curves), and real lists hold one to three.
constexpr std::size_t maximumProfiles = 16;
// A colour object's bytes at the least: a dictionary's marker and three
// keys and three values of one byte each.
constexpr std::size_t smallestColorObject = 7;

using Kind = BplistShape::Kind;
using Object = BplistShape::Object;

// A number for each plist object, or none. The system hands the array out
// zero-filled, so the objects never decoded cost no memory: a file may hold
// millions that nothing refers to.
class NumberPerObject {
 public:
  explicit NumberPerObject(std::uint64_t count)
      : numbers_(static_cast<std::uint32_t*>(
            std::calloc(std::max<std::size_t>(static_cast<std::size_t>(count), 1), sizeof(std::uint32_t)))) {
    if (!numbers_) throw std::bad_alloc();
  }

  // Zero stands for none, so a number is kept plus one.
  std::optional<std::uint32_t> find(std::uint64_t index) const {
    const std::uint32_t kept = numbers_[static_cast<std::size_t>(index)];
    if (kept == 0) return std::nullopt;
    return kept - 1;
  }
  void set(std::uint64_t index, std::uint32_t number) { numbers_[static_cast<std::size_t>(index)] = number + 1; }

 private:
  struct Free {
    void operator()(std::uint32_t* numbers) const { std::free(numbers); }
  };
  std::unique_ptr<std::uint32_t[], Free> numbers_;
};

class Archive final : public Entries {
 public:
  Archive(const BplistShape& plist, TextBudget& budget, bool makeAll)
      : plist_(plist), budget_(budget), makeAll_(makeAll) {
    const Object root = plist_.object(plist_.top());
    if (root.kind != Kind::dictionary) throw Damage{};
    if (!BplistShape::hasText(item(root, "$archiver"), "NSKeyedArchiver")) throw Damage{};
    objects_ = item(root, "$objects");
    if (objects_.kind != Kind::array) throw Damage{};
    top_ = item(root, "$top");
    if (top_.kind != Kind::dictionary) throw Damage{};
  }

  void decode() {
    const Object keys = arrayObjects(resolve(itemIndex(top_, "NSKeys")));
    const Object colors = arrayObjects(resolve(itemIndex(top_, "NSColors")));
    if (colors.count != keys.count) throw Damage{};
    // The arrays lie within the data, so their counts are bounded.
    reserve(static_cast<std::size_t>(keys.count), static_cast<std::size_t>(keys.count));
    // Colours are kept once per colour object, however many entries share
    // one, so the list is sized for no more than the data could hold: each
    // is a dictionary of at least its class, its kind and its components.
    const std::size_t colorObjects =
        std::min<std::uint64_t>({keys.count, plist_.objectCount(), plist_.objectBytes() / smallestColorObject});
    if (makeAll_)
      made_.reserve(colorObjects);
    else
      colorObjects_.reserve(colorObjects);
    for (std::uint64_t i = 0; i < keys.count; ++i) {
      const std::uint32_t key = textNumber(resolve(plist_.reference(keys, i)));
      const Object colorReference = plist_.object(plist_.reference(colors, i));
      if (isNull(colorReference)) {
        addEntry(key, noColor);
        continue;
      }
      addEntry(key, checkColor(resolved(colorReference), 0));
    }
  }

  Color color(std::uint32_t number) override {
    return makeAll_ ? made_[number] : colorOf(colorObjects_[number], 0, false);
  }

 private:
  std::uint64_t itemIndex(const Object& dictionary, std::string_view key) const {
    if (dictionary.kind != Kind::dictionary) throw Damage{};
    const auto index = plist_.value(dictionary, key);
    if (!index) throw Damage{};
    return *index;
  }
  Object item(const Object& dictionary, std::string_view key) const {
    return plist_.object(itemIndex(dictionary, key));
  }

  // UID 0 is the archive's "$null".
  bool isNull(std::uint64_t reference) const { return isNull(plist_.object(reference)); }
  static bool isNull(const Object& object) {
    return object.kind == Kind::uid && BplistShape::unsignedValue(object) == 0;
  }

  // The plist object that a UID names: an element of $objects, found by
  // its position.
  std::uint64_t resolve(std::uint64_t reference) const { return resolved(plist_.object(reference)); }
  std::uint64_t resolved(const Object& object) const {
    if (object.kind != Kind::uid) throw Damage{};
    const std::uint64_t uid = BplistShape::unsignedValue(object);
    if (uid == 0 || uid >= objects_.count) throw Damage{};
    return plist_.reference(objects_, uid);
  }
  std::uint64_t resolveIfUID(std::uint64_t reference) const {
    const Object object = plist_.object(reference);
    return object.kind == Kind::uid ? resolved(object) : reference;
  }

  // Whether the archived object's class is `name`. One class description
  // serves every instance, so its name is looked up once.
  bool hasClass(std::uint64_t index, std::string_view name) {
    return isClass(itemIndex(plist_.object(index), "$class"), name);
  }
  // The same from the reference under "$class"; the last description met
  // is kept, as a list's colours all share one.
  bool isClass(std::uint64_t reference, std::string_view name) {
    const std::uint64_t description = reference == lastClassReference_ ? lastDescription_ : resolve(reference);
    if (description == lastDescription_) return BplistShape::hasText(lastClassName_, name);
    auto known = classNames_.find(description);
    if (known == classNames_.end()) {
      const Object className = item(plist_.object(description), "$classname");
      if (className.kind != Kind::asciiString && className.kind != Kind::utf16String) throw Damage{};
      known = classNames_.emplace(description, className).first;
    }
    lastClassReference_ = reference;
    lastDescription_ = description;
    lastClassName_ = known->second;
    return BplistShape::hasText(known->second, name);
  }

  // The element references of an archived array.
  Object arrayObjects(std::uint64_t index) const {
    const Object elements = item(plist_.object(index), "NS.objects");
    if (elements.kind != Kind::array) throw Damage{};
    return elements;
  }

  // A key or name: a plain string, or an archived string object; decoded
  // once per object, against the budget. Gives its number.
  std::uint32_t textNumber(std::uint64_t index) {
    if (const auto known = textOfObject_.find(index)) return *known;
    Object object = plist_.object(index);
    if (object.kind == Kind::dictionary) object = item(object, "NS.string");
    std::uint32_t number;
    if (object.kind == Kind::asciiString) {
      number = addText(std::string_view(reinterpret_cast<const char*>(object.body.data()), object.body.size()));
    } else if (object.kind == Kind::utf16String) {
      std::u16string units(static_cast<std::size_t>(object.count), u'\0');
      for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(object.body[2 * i] << 8 | object.body[2 * i + 1]);
      number = addText(unicode::fromUTF16(units));
    } else {
      throw Damage{};
    }
    if (!budget_.take(texts()[number].size())) throw Damage{};
    textOfObject_.set(index, number);
    return number;
  }
  std::string_view text(std::uint64_t index) { return texts()[textNumber(index)]; }

  // The data object holding bytes directly, or through an archived data
  // object.
  std::uint64_t dataIndex(std::uint64_t index) const { return dataObject(index).first; }
  std::span<const std::uint8_t> bytes(std::uint64_t index) const { return dataObject(index).second.body; }
  std::pair<std::uint64_t, Object> dataObject(std::uint64_t index) const {
    Object object = plist_.object(index);
    if (object.kind == Kind::uid) {
      index = resolved(object);
      object = plist_.object(index);
    }
    if (object.kind == Kind::dictionary) {
      index = itemIndex(object, "NS.data");
      object = plist_.object(index);
    }
    if (object.kind != Kind::data) throw Damage{};
    return {index, object};
  }

  std::optional<std::int64_t> integerField(const Object& object, std::string_view key) const {
    const auto index = plist_.value(object, key);
    if (!index) return std::nullopt;
    const Object value = plist_.object(*index);
    if (value.kind != Kind::integer) throw Damage{};
    return static_cast<std::int64_t>(BplistShape::unsignedValue(value));
  }

  ComponentValues numbers(const std::optional<std::uint64_t>& field) const {
    if (!field) throw Damage{};
    const auto values = parseComponentText(bytes(*field));
    if (!values) throw Damage{};
    return *values;
  }

  // The keys of a colour object that decoding reads.
  enum Field : std::uint8_t {
    classField,
    kindField,
    customSpaceField,
    componentsField,
    rgbField,
    whiteField,
    cmykField,
    catalogueField,
    nameField,
    fallbackField,
    fieldCount
  };
  static constexpr std::string_view fieldNames[fieldCount] = {
      "$class",  "NSColorSpace", "NSCustomColorSpace", "NSComponents", "NSRGB",
      "NSWhite", "NSCMYK",       "NSCatalogName",      "NSColorName",  "NSColor"};
  using Fields = std::array<std::optional<std::uint64_t>, fieldCount>;

  // The values under a colour's keys, each under the first key with its
  // name, in one pass. A list's colours share their key strings, so each
  // key object is compared with the names only once.
  Fields fields(const Object& dictionary) {
    if (dictionary.kind != Kind::dictionary) throw Damage{};
    Fields found;
    for (std::uint64_t i = 0; i < dictionary.count; ++i) {
      const std::uint64_t key = plist_.reference(dictionary, i);
      std::optional<std::uint32_t> field = fieldOfKey_.find(key);
      if (!field) {
        const Object text = plist_.object(key);
        field = fieldCount;
        for (std::uint32_t f = 0; f < fieldCount && *field == fieldCount; ++f)
          if (BplistShape::hasText(text, fieldNames[f])) field = f;
        fieldOfKey_.set(key, *field);
      }
      if (*field < fieldCount && !found[*field]) found[*field] = plist_.reference(dictionary, dictionary.count + i);
    }
    return found;
  }

  // The space of an NSColorSpace object, worked out once per object: many
  // colours share one, and opening its profile is the costly part.
  std::optional<ColorSpace> space(std::uint64_t reference) {
    const std::uint64_t index = resolve(reference);
    if (const auto known = spaces_.find(index); known != spaces_.end()) return known->second;
    auto made = spaceOf(index);
    spaces_.emplace(index, made);
    return made;
  }

  // The standard spaces by number, any other by its ICC profile; nothing
  // when it cannot be used.
  std::optional<ColorSpace> spaceOf(std::uint64_t index) {
    if (!hasClass(index, "NSColorSpace")) throw Damage{};
    const Object object = plist_.object(index);
    const auto id = integerField(object, "NSID");
    const auto spaceID = integerField(object, "NSSpaceID");
    if (id == 7 || spaceID == 14) return ColorSpace::sRGB();
    if (spaceID == 12) return ColorSpace::displayP3();
    const auto icc = plist_.value(object, "NSICC");
    if (!icc) return std::nullopt;
    return profile(dataIndex(*icc));
  }

  // A space from the profile in this data object. Equal profiles are opened
  // once, and past the few a list may open, a colour is read from its
  // kind's own field, as when its profile cannot be used.
  std::optional<ColorSpace> profile(std::uint64_t index) {
    if (const auto known = profileOfObject_.find(index); known != profileOfObject_.end()) return known->second;
    const auto bytes = plist_.object(index).body;
    const std::string_view key(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto known = profiles_.find(key);
    if (known == profiles_.end()) {
      if (profiles_.size() == maximumProfiles) return std::nullopt;
      known = profiles_.emplace(key, ColorSpace::fromICCProfile(Data(bytes.begin(), bytes.end()))).first;
    }
    profileOfObject_.emplace(index, known->second);
    return known->second;
  }

  // Components and alpha from a list of numbers: the missing alpha is 1.
  static Color made(const ColorSpace& space, const ComponentValues& numbers) {
    const std::span<const double> values = numbers.all();
    const std::size_t count = static_cast<std::size_t>(space.componentCount());
    if (values.size() < count || values.size() > count + 1) throw Damage{};
    return Color::withComponents(space, values.first(count), values.size() > count ? values[count] : 1.0);
  }

  // Checks a colour object once, however many refer to it; gives its
  // number. A list that holds only a few colours has them made again.
  std::uint32_t checkColor(std::uint64_t index, int depth) {
    if (depth > maximumDepth) throw Damage{};
    if (const auto known = colorOfObject_.find(index)) return *known;
    Color color = colorOf(index, depth, true);
    const auto number = static_cast<std::uint32_t>(makeAll_ ? made_.size() : colorObjects_.size());
    if (makeAll_) {
      made_.push_back(std::move(color));
    } else {
      colorObjects_.push_back(index);
    }
    colorOfObject_.set(index, number);
    return number;
  }

  // `check`: the first time, when a named colour's fallback and the budget
  // for its names are checked too.
  Color colorOf(std::uint64_t index, int depth, bool check) {
    const Fields field = fields(plist_.object(index));
    if (!field[classField] || !isClass(*field[classField], "NSColor")) throw Damage{};
    if (!field[kindField]) throw Damage{};
    const Object kindValue = plist_.object(*field[kindField]);
    if (kindValue.kind != Kind::integer) throw Damage{};
    const auto kind = static_cast<std::int64_t>(BplistShape::unsignedValue(kindValue));

    // The colour's own components in its custom space come first; the
    // kind's field is clipped to generic RGB and only a fallback.
    const auto& custom = field[customSpaceField];
    const auto& components = field[componentsField];
    if (custom && components) {
      if (const auto customSpace = space(*custom)) {
        const auto values = parseComponentText(bytes(*components));
        if (values && values->count == static_cast<std::size_t>(customSpace->componentCount()) + 1)
          return made(*customSpace, *values);
      }
    }
    const auto required = [&field](Field f) {
      if (!field[f]) throw Damage{};
      return *field[f];
    };
    switch (kind) {
      case 1: return made(ColorSpace::genericRGB(), numbers(field[rgbField]));
      case 2: return made(ColorSpace::deviceRGB(), numbers(field[rgbField]));
      case 3: return made(ColorSpace::genericGray(), numbers(field[whiteField]));
      case 4: return made(ColorSpace::deviceGray(), numbers(field[whiteField]));
      case 5: return made(ColorSpace::deviceCMYK(), numbers(field[cmykField]));
      case 6: {
        const std::string_view catalogue = text(resolveIfUID(required(catalogueField)));
        const std::string_view name = text(resolveIfUID(required(nameField)));
        if (check) {
          if (const auto& fallback = field[fallbackField]; fallback && !isNull(*fallback))
            checkColor(resolve(*fallback), depth + 1);  // must itself be a colour
          // The colour keeps copies of its names.
          if (!budget_.take(catalogue.size()) || !budget_.take(name.size())) throw Damage{};
        }
        return Color::catalogColor(std::string(catalogue), std::string(name));
      }
      default: throw Damage{};
    }
  }

  BplistShape plist_;
  TextBudget& budget_;
  // Colours are costly to make here (dictionary look-ups, decimal text), so
  // a list that holds them all keeps each as it is checked.
  bool makeAll_;
  Object objects_{};
  Object top_{};
  // Decoded objects by their index in the plist: the numbers of the texts
  // and of the colours checked; per colour number, its object or the colour.
  NumberPerObject textOfObject_{plist_.objectCount()};
  NumberPerObject colorOfObject_{plist_.objectCount()};
  // Per key object of a colour, the field it names (fieldCount: none).
  NumberPerObject fieldOfKey_{plist_.objectCount()};
  std::vector<std::uint64_t> colorObjects_;
  std::vector<Color> made_;
  std::unordered_map<std::uint64_t, Object> classNames_;
  std::uint64_t lastClassReference_ = UINT64_MAX, lastDescription_ = UINT64_MAX;
  Object lastClassName_{};
  std::unordered_map<std::uint64_t, std::optional<ColorSpace>> spaces_;
  // Profiles by their bytes, and by the data object that holds them, so
  // that a profile shared by many spaces is not compared once for each.
  std::unordered_map<std::string_view, std::optional<ColorSpace>> profiles_;
  std::unordered_map<std::uint64_t, std::optional<ColorSpace>> profileOfObject_;
};

}  // namespace

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Reads a run of decimal digits into `digits`, eight at a time where the
// bytes allow (colour lists write ten after the point).
inline const char* readDigits(const char* at, const char* end, std::uint64_t& digits) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - at >= 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, at, 8);
      // All eight are '0' to '9': high nibbles 3, and none above 9.
      if ((((chunk & 0xF0F0F0F0F0F0F0F0u) | (((chunk + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4)) !=
           0x3333333333333333u))
        break;
      chunk -= 0x3030303030303030u;
      chunk = chunk * 10 + (chunk >> 8);  // pairs
      chunk = (((chunk & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
               (((chunk >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
              32;
      digits = digits * 100000000u + chunk;
      at += 8;
    }
  }
  while (at != end && static_cast<unsigned char>(*at - '0') < 10)
    digits = digits * 10 + static_cast<unsigned char>(*at++ - '0');
  return at;
}

// A plain decimal ("-0.25", "1", ".5") of at most 19 digits, at most 22 of
// them after the point, whose digits make at most 2^53, read exactly: the
// digits and the power of ten are both exact doubles, so one division
// rounds as a full reader does. Nothing for any other text, which the full
// reader then reads. Colour lists write their components this way.
std::optional<double> plainDecimal(const char* at, const char* end, const char*& stop) {
  static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  std::uint64_t digits = 0;  // wraps past 19 digits, which are turned away below
  const char* const first = at;
  while (at != end && static_cast<unsigned char>(*at - '0') < 10)  // a digit or two
    digits = digits * 10 + static_cast<unsigned char>(*at++ - '0');
  std::size_t count = static_cast<std::size_t>(at - first), after = 0;
  if (at != end && *at == '.') {
    const char* const fraction = ++at;
    at = readDigits(at, end, digits);
    after = static_cast<std::size_t>(at - fraction);
    count += after;
  }
  if (at != end && !isBlank(*at)) return std::nullopt;
  if (count == 0 || count > 19 || after > 22 || digits > (std::uint64_t{1} << 53)) return std::nullopt;
  stop = at;
  const double magnitude = static_cast<double>(digits) / powers[after];
  return negative ? -magnitude : magnitude;
}

}  // namespace

std::optional<ComponentValues> parseComponentText(std::span<const std::uint8_t> text) {
  std::string_view rest(reinterpret_cast<const char*>(text.data()), text.size());
  if (const auto zero = rest.find('\0'); zero != std::string_view::npos) {
    if (rest.find_first_not_of('\0', zero) != std::string_view::npos) return std::nullopt;
    rest = rest.substr(0, zero);
  }
  ComponentValues values;
  const char* at = rest.data();
  const char* const end = at + rest.size();
  for (;;) {
    while (at != end && isBlank(*at)) ++at;
    if (at == end) break;
    const char* stop = nullptr;
    auto value = plainDecimal(at, end, stop);
    if (!value) {
      value.emplace(0);
      const auto [last, error] = std::from_chars(at, end, *value);
      if (error != std::errc() || (last != end && !isBlank(*last))) return std::nullopt;
      stop = last;
    }
    if (values.count == values.values.size()) return std::nullopt;  // no colour has that many components
    values.values[values.count++] = *value;
    at = stop;
  }
  return values;
}

std::unique_ptr<Entries> decodeKeyedArchive(const Data& bytes, TextBudget& budget, bool makeAll) {
  // The outline, the nesting and the expanded size are checked before any
  // object is read.
  const auto plist = BplistShape::check(bytes);
  if (!plist) return nullptr;
  try {
    auto archive = std::make_unique<Archive>(*plist, budget, makeAll);
    archive->decode();
    return archive;
  } catch (const Damage&) {
  } catch (const BplistShape::Damaged&) {
  } catch (const ByteReader::OutOfBytes&) {
  }
  return nullptr;
}

}  // namespace vantel::platform::colorlist
