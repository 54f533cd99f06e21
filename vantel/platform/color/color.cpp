#include "vantel/platform/color/color.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "vantel/platform/color/appearance.hpp"
#include "vantel/platform/color/internal/color_profile.hpp"
#include "vantel/platform/color/internal/srgb_bytes.hpp"

namespace vantel::platform {
namespace {

using Model = ColorSpace::Model;

cmsUInt32Number format(Model model) { return model == Model::gray ? TYPE_GRAY_DBL : TYPE_RGB_DBL; }

// Little CMS transforms, made once per pair of profiles and thread. Entries
// hold their profiles, so an address is never reused for another profile.
class TransformCache {
 public:
  ~TransformCache() { clear(); }

  /// `linear`: between the linear twins of two built-in RGB spaces.
  cmsHTRANSFORM get(const std::shared_ptr<const ColorSpace::Profile>& from,
                    const std::shared_ptr<const ColorSpace::Profile>& to, bool linear) {
    if (!linear && from->toSRGB != nullptr && to == ColorSpace::sRGB().profile()) return from->toSRGB;
    for (const auto& entry : entries_)
      if (entry.from == from && entry.to == to && entry.linear == linear) return entry.transform;
    if (entries_.size() >= 64) clear();
    cmsHTRANSFORM transform = cmsCreateTransform(linear ? from->linearHandle() : from->handle(), format(from->model),
                                                 linear ? to->linearHandle() : to->handle(), format(to->model),
                                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
    if (transform != nullptr) entries_.push_back({from, to, linear, transform});
    return transform;
  }

 private:
  struct Entry {
    std::shared_ptr<const ColorSpace::Profile> from, to;
    bool linear;
    cmsHTRANSFORM transform;
  };
  void clear() {
    for (const auto& entry : entries_) cmsDeleteTransform(entry.transform);
    entries_.clear();
  }
  std::vector<Entry> entries_;
};

}  // namespace

Color::Color(const ColorSpace& space, std::span<const double> components, double alpha)
    : space_(space), count_(static_cast<std::size_t>(space.componentCount())), alpha_(alpha) {
  std::copy_n(components.begin(), std::min(components.size(), count_), components_.begin());
}

Color Color::colorWithRed(double red, double green, double blue, double alpha) {
  const double components[] = {red, green, blue};
  return Color(ColorSpace::sRGB(), components, alpha);
}

Color Color::withComponents(const ColorSpace& space, std::span<const double> components, double alpha) {
  return Color(space, components, alpha);
}

Color Color::catalogColor(std::string catalogName, std::string colorName) {
  Color color(ColorSpace::catalog(), {}, 1);
  color.catalogName_.emplace(std::move(catalogName), std::move(colorName));
  return color;
}

const Color& Color::windowBackgroundColor() {
  static const Color light = colorWithRed(0xEC / 255.0, 0xEC / 255.0, 0xEC / 255.0, 1);
  static const Color dark = colorWithRed(0x32 / 255.0, 0x32 / 255.0, 0x32 / 255.0, 1);
  return currentDrawingAppearance() == Appearance::darkAqua ? dark : light;
}

const Color& Color::labelColor() {
  static const Color light = colorWithRed(0, 0, 0, 0.85);
  static const Color dark = colorWithRed(1, 1, 1, 0.85);
  return currentDrawingAppearance() == Appearance::darkAqua ? dark : light;
}

const Color& Color::secondaryLabelColor() {
  static const Color light = colorWithRed(0, 0, 0, 0.5);
  static const Color dark = colorWithRed(1, 1, 1, 0.55);
  return currentDrawingAppearance() == Appearance::darkAqua ? dark : light;
}

const Color& Color::whiteColor() {
  static const Color color = colorWithRed(1, 1, 1, 1);
  return color;
}

std::optional<Color> Color::converted(const ColorSpace& target) const {
  if (target == space_) return *this;
  if (space_.model() == Model::none || target.model() == Model::none) return std::nullopt;

  // Uncalibrated CMYK has no profile: it goes to and from device RGB by the
  // naive formula, and device RGB takes part in real conversions.
  if (space_.model() == Model::cmyk) {
    const double k = components_[3];
    const double rgb[] = {(1 - components_[0]) * (1 - k), (1 - components_[1]) * (1 - k),
                          (1 - components_[2]) * (1 - k)};
    return Color(ColorSpace::deviceRGB(), rgb, alpha_).converted(target);
  }
  if (target.model() == Model::cmyk) {
    const auto rgb = converted(ColorSpace::deviceRGB());
    if (!rgb) return std::nullopt;
    const double r = rgb->components_[0], g = rgb->components_[1], b = rgb->components_[2];
    const double k = 1 - std::max({r, g, b});
    const double cmyk[] = {k < 1 ? (1 - r - k) / (1 - k) : 0, k < 1 ? (1 - g - k) / (1 - k) : 0,
                           k < 1 ? (1 - b - k) / (1 - k) : 0, k};
    return Color(target, cmyk, alpha_);
  }

  thread_local TransformCache cache;
  const auto& from = space_.profile();
  const auto& to = target.profile();
  const bool linear = from->curve && to->curve;
  cmsHTRANSFORM transform = cache.get(from, to, linear);
  if (transform == nullptr) return std::nullopt;
  double in[3] = {components_[0], components_[1], components_[2]};
  double out[3] = {0, 0, 0};
  if (linear)
    for (double& c : in) c = from->curve->linear(c);
  cmsDoTransform(transform, in, out, 1);
  if (linear)
    for (double& c : out) c = to->curve->encoded(c);
  return Color(target, out, alpha_);
}

std::optional<std::array<std::uint8_t, 3>> Color::sRGBBytes() const {
  if (const auto quick = srgbbytes::quickBytes(space_, components())) return quick;
  const std::optional<Color> srgb = converted(ColorSpace::sRGB());
  const Color& rgb = srgb ? *srgb : *this;
  if (!rgb.space_.isRGB()) return std::nullopt;
  return std::array<std::uint8_t, 3>{srgbbytes::byteOf(rgb.components_[0]), srgbbytes::byteOf(rgb.components_[1]),
                                     srgbbytes::byteOf(rgb.components_[2])};
}

void Color::getRed(double& red, double& green, double& blue, double& alpha) const {
  if (!space_.isRGB()) return;
  red = components_[0];
  green = components_[1];
  blue = components_[2];
  alpha = alpha_;
}

}  // namespace vantel::platform
