// The keyed archiver's form: a binary property list (read by libplist) whose
// objects refer to each other by UID. The references are resolved here.
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>

#include <plist/plist.h>

#include "vantel/platform/appkit/internal/bplist_shape.hpp"
#include "vantel/platform/appkit/internal/color_list_entries.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::platform::colorlist {
namespace {

struct Damage {};

// A named colour nests a fallback colour; real lists nest one level.
constexpr int maximumDepth = 8;

struct PlistDeleter {
  void operator()(plist_t node) const { plist_free(node); }
};

class Archive {
 public:
  explicit Archive(plist_t root) {
    if (plist_get_node_type(root) != PLIST_DICT) throw Damage{};
    if (stringOf(item(root, "$archiver")) != "NSKeyedArchiver") throw Damage{};
    objects_ = item(root, "$objects");
    if (plist_get_node_type(objects_) != PLIST_ARRAY) throw Damage{};
    top_ = item(root, "$top");
    if (plist_get_node_type(top_) != PLIST_DICT) throw Damage{};
  }

  Entries entries() {
    const plist_t keys = arrayObjects(resolve(item(top_, "NSKeys")));
    const plist_t colors = arrayObjects(resolve(item(top_, "NSColors")));
    const std::uint32_t count = plist_array_get_size(keys);
    if (plist_array_get_size(colors) != count) throw Damage{};
    Entries entries;
    entries.keys.reserve(count);
    entries.colors.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      entries.keys.push_back(text(resolve(plist_array_get_item(keys, i))));
      const plist_t colorRef = plist_array_get_item(colors, i);
      if (isNull(colorRef)) {
        entries.colors.emplace_back(std::nullopt);
      } else {
        entries.colors.emplace_back(color(resolve(colorRef), 0));
      }
    }
    return entries;
  }

 private:
  static plist_t item(plist_t dict, const char* key) {
    if (dict == nullptr || plist_get_node_type(dict) != PLIST_DICT) throw Damage{};
    const plist_t value = plist_dict_get_item(dict, key);
    if (value == nullptr) throw Damage{};
    return value;
  }
  static plist_t optionalItem(plist_t dict, const char* key) { return plist_dict_get_item(dict, key); }

  static std::string_view stringOf(plist_t node) {
    if (plist_get_node_type(node) != PLIST_STRING) throw Damage{};
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    if (text == nullptr) throw Damage{};
    return std::string_view(text, length);
  }

  // UID 0 is the archive's "$null".
  bool isNull(plist_t reference) const {
    if (plist_get_node_type(reference) != PLIST_UID) return false;
    std::uint64_t uid = 0;
    plist_get_uid_val(reference, &uid);
    return uid == 0;
  }

  plist_t resolve(plist_t reference) const {
    if (plist_get_node_type(reference) != PLIST_UID) throw Damage{};
    std::uint64_t uid = 0;
    plist_get_uid_val(reference, &uid);
    if (uid == 0 || uid >= plist_array_get_size(objects_)) throw Damage{};
    return plist_array_get_item(objects_, static_cast<std::uint32_t>(uid));
  }

  std::string className(plist_t object) const {
    const plist_t description = resolve(item(object, "$class"));
    return std::string(stringOf(item(description, "$classname")));
  }

  // The element references of an archived array.
  plist_t arrayObjects(plist_t object) const {
    const plist_t elements = item(object, "NS.objects");
    if (plist_get_node_type(elements) != PLIST_ARRAY) throw Damage{};
    return elements;
  }

  // A key: a plain string, or an archived string object.
  std::string text(plist_t node) const {
    if (plist_get_node_type(node) == PLIST_STRING) return unicode::repairedUTF8(stringOf(node));
    if (plist_get_node_type(node) == PLIST_DICT) {
      const plist_t inner = item(node, "NS.string");
      return unicode::repairedUTF8(stringOf(inner));
    }
    throw Damage{};
  }

  // Bytes held directly, or by an archived data object.
  std::span<const std::uint8_t> bytes(plist_t node) const {
    if (plist_get_node_type(node) == PLIST_UID) node = resolve(node);
    if (plist_get_node_type(node) == PLIST_DICT) node = item(node, "NS.data");
    if (plist_get_node_type(node) != PLIST_DATA) throw Damage{};
    std::uint64_t length = 0;
    const char* data = plist_get_data_ptr(node, &length);
    if (data == nullptr && length != 0) throw Damage{};
    return {reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length)};
  }

  std::optional<std::int64_t> integerField(plist_t object, const char* key) const {
    const plist_t node = optionalItem(object, key);
    if (node == nullptr) return std::nullopt;
    if (plist_get_node_type(node) != PLIST_UINT) throw Damage{};
    std::uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return static_cast<std::int64_t>(value);
  }

  std::vector<double> numbers(plist_t object, const char* key) const {
    const auto values = parseComponentText(bytes(item(object, key)));
    if (!values) throw Damage{};
    return *values;
  }

  // The space of an NSColorSpace object, worked out once per object: many
  // colours share one, and opening its profile is the costly part.
  std::optional<ColorSpace> space(plist_t reference) const {
    std::uint64_t uid = 0;
    if (plist_get_node_type(reference) == PLIST_UID) plist_get_uid_val(reference, &uid);
    if (const auto known = spaces_.find(uid); uid != 0 && known != spaces_.end()) return known->second;
    auto made = spaceOf(resolve(reference));
    if (uid != 0) spaces_.emplace(uid, made);
    return made;
  }

  // The standard spaces by number, any other by its ICC profile; nothing
  // when it cannot be used.
  std::optional<ColorSpace> spaceOf(plist_t object) const {
    if (className(object) != "NSColorSpace") throw Damage{};
    const auto id = integerField(object, "NSID");
    const auto spaceID = integerField(object, "NSSpaceID");
    if (id == 7 || spaceID == 14) return ColorSpace::sRGB();
    if (spaceID == 12) return ColorSpace::displayP3();
    const plist_t icc = optionalItem(object, "NSICC");
    if (icc == nullptr) return std::nullopt;
    const auto profile = bytes(icc);
    return ColorSpace::fromICCProfile(Data(profile.begin(), profile.end()));
  }

  // Components and alpha from a list of numbers: the missing alpha is 1.
  static Color made(const ColorSpace& space, const std::vector<double>& values) {
    const std::size_t count = static_cast<std::size_t>(space.componentCount());
    if (values.size() < count || values.size() > count + 1) throw Damage{};
    return Color::withComponents(space, std::span(values).first(count), values.size() > count ? values[count] : 1.0);
  }

  Color color(plist_t object, int depth) const {
    if (depth > maximumDepth || className(object) != "NSColor") throw Damage{};
    const auto kind = integerField(object, "NSColorSpace");
    if (!kind) throw Damage{};

    // The colour's own components in its custom space come first; the
    // kind's field is clipped to generic RGB and only a fallback.
    const plist_t custom = optionalItem(object, "NSCustomColorSpace");
    const plist_t components = optionalItem(object, "NSComponents");
    if (custom != nullptr && components != nullptr) {
      if (const auto customSpace = space(custom)) {
        const auto values = parseComponentText(bytes(components));
        if (values && values->size() == static_cast<std::size_t>(customSpace->componentCount()) + 1)
          return made(*customSpace, *values);
      }
    }
    switch (*kind) {
      case 1: return made(ColorSpace::genericRGB(), numbers(object, "NSRGB"));
      case 2: return made(ColorSpace::deviceRGB(), numbers(object, "NSRGB"));
      case 3: return made(ColorSpace::genericGray(), numbers(object, "NSWhite"));
      case 4: return made(ColorSpace::deviceGray(), numbers(object, "NSWhite"));
      case 5: return made(ColorSpace::deviceCMYK(), numbers(object, "NSCMYK"));
      case 6: {
        std::string catalogue = text(resolveIfUID(item(object, "NSCatalogName")));
        std::string name = text(resolveIfUID(item(object, "NSColorName")));
        if (const plist_t fallback = optionalItem(object, "NSColor"); fallback != nullptr && !isNull(fallback))
          (void)color(resolve(fallback), depth + 1);  // must itself be a colour
        return Color::catalogColor(std::move(catalogue), std::move(name));
      }
      default: throw Damage{};
    }
  }

  plist_t resolveIfUID(plist_t node) const { return plist_get_node_type(node) == PLIST_UID ? resolve(node) : node; }

  plist_t objects_ = nullptr;
  plist_t top_ = nullptr;
  mutable std::map<std::uint64_t, std::optional<ColorSpace>> spaces_;
};

}  // namespace

std::optional<std::vector<double>> parseComponentText(std::span<const std::uint8_t> text) {
  std::string_view rest(reinterpret_cast<const char*>(text.data()), text.size());
  if (const auto zero = rest.find('\0'); zero != std::string_view::npos) {
    if (rest.find_first_not_of('\0', zero) != std::string_view::npos) return std::nullopt;
    rest = rest.substr(0, zero);
  }
  std::vector<double> values;
  for (;;) {
    const auto start = rest.find_first_not_of(" \t\n");
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    double value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || (end != rest.data() + rest.size() && std::strchr(" \t\n", *end) == nullptr))
      return std::nullopt;
    values.push_back(value);
    if (values.size() > 16) return std::nullopt;  // no colour has that many components
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  }
  return values;
}

std::optional<Entries> decodeKeyedArchive(const Data& bytes) {
  // libplist follows nesting by recursion; a shape too deep or cyclic for a
  // colour list is turned away before it sees the bytes.
  if (!bplistShapeIsSafe(bytes)) return std::nullopt;
  plist_t root = nullptr;
  plist_from_bin(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &root);
  if (root == nullptr) return std::nullopt;
  const std::unique_ptr<void, PlistDeleter> owner(root);
  try {
    return Archive(root).entries();
  } catch (const Damage&) {
    return std::nullopt;
  }
}

}  // namespace vantel::platform::colorlist
