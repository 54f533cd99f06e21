#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/color/platform_color_bridge.hpp"
#include "vantel/platform/color/appearance.hpp"
#include "vantel/platform/color/color.hpp"
#include "vantel/platform/color/internal/color_profile.hpp"

using namespace vantel;
using platform::Color;
using platform::ColorSpace;

namespace {

std::array<double, 4> rgbaOf(const Color& color) {
  double r = 0, g = 0, b = 0, a = 0;
  color.getRed(r, g, b, a);
  return {r, g, b, a};
}

TEST(PlatformColor, ConvertsBetweenRGBSpacesKeepingTheAppearance) {
  const Color orange = Color::colorWithRed(1, 0.5, 0, 1);
  EXPECT_EQ(orange.colorSpace(), ColorSpace::sRGB());
  const auto p3 = orange.converted(ColorSpace::displayP3());
  ASSERT_TRUE(p3);
  EXPECT_EQ(p3->colorSpace(), ColorSpace::displayP3());
  const auto [r, g, b, a] = rgbaOf(*p3);
  EXPECT_NEAR(r, 0.9360, 5e-4);
  EXPECT_NEAR(g, 0.5272, 5e-4);
  EXPECT_NEAR(b, 0.1983, 5e-4);
  EXPECT_EQ(a, 1);
  const auto back = rgbaOf(*p3->converted(ColorSpace::sRGB()));
  EXPECT_NEAR(back[0], 1, 1e-6);
  EXPECT_NEAR(back[1], 0.5, 1e-6);
  EXPECT_NEAR(back[2], 0, 1e-6);
}

// The bytes found without the colour engine are those that converting with
// it and rounding give: on every 16-bit grey and every 16-bit value of each
// channel, right at and beside the boundaries between bytes, far outside
// 0...1 and on random colours, in each space a colour may come in.
TEST(PlatformColor, SRGBBytesAreThoseOfTheFullConversion) {
  std::vector<std::array<double, 3>> inputs;
  for (int v = 0; v <= 65535; ++v) {
    const double c = v / 65535.0;
    inputs.push_back({c, c, c});
    inputs.push_back({c, 0.25, 0.75});
    inputs.push_back({0.9, c, 0.05});
    inputs.push_back({0, 1, c});
  }
  for (int k = 0; k <= 256; ++k)
    for (const double delta : {0.0, 1e-12, -1e-12, 1e-9, -1e-9, 1e-7, -1e-7, 2e-6, -2e-6, 1e-5, -1e-5}) {
      const double c = (k - 0.5) / 255 + delta;
      inputs.push_back({c, c, c});
      inputs.push_back({c, 1 - c, 0.5});
    }
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  for (const double odd : {-0.0, -1e-300, 5e-324, 1e-20, -0.5, -1.0, 1.5, 2.0, 100.0, -100.0, 65535.0, 65536.0, 1e6,
                           1e30, -1e30, 1e300, inf, -inf, nan})
    for (const double other : {0.0, 0.5, 1.0}) {
      inputs.push_back({odd, other, other});
      inputs.push_back({other, odd, 1 - other});
    }
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> wide(-0.5, 1.5);
  for (int i = 0; i < 100000; ++i) inputs.push_back({wide(random), wide(random), wide(random)});

  for (const ColorSpace* space : {&ColorSpace::genericRGB(), &ColorSpace::deviceRGB(), &ColorSpace::displayP3(),
                                  &ColorSpace::sRGB(), &ColorSpace::genericGray(), &ColorSpace::deviceCMYK()}) {
    int wrong = 0;
    for (const auto& components : inputs) {
      const double four[] = {components[0], components[1], components[2], 0.25};
      const Color color = Color::withComponents(*space, four, 0.5);
      const auto converted = color.converted(ColorSpace::sRGB());
      double r = 0, g = 0, b = 0, a = 0;
      (converted ? *converted : color).getRed(r, g, b, a);
      const std::string expected = ColorEngine::hex({r, g, b, a});
      const auto bytes = color.sRGBBytes();
      ASSERT_TRUE(bytes);
      const std::string got = ColorEngine::hex((*bytes)[0], (*bytes)[1], (*bytes)[2]);
      if (got != expected && ++wrong <= 5)
        ADD_FAILURE() << components[0] << " " << components[1] << " " << components[2] << ": " << got << " for "
                      << expected;
    }
  }
  EXPECT_FALSE(Color::catalogColor("c", "n").sRGBBytes());
}

// The built-in spaces' gamma 1 and sRGB curves are evaluated in a context
// of their own; they and their reverses must give what Little CMS's own
// curves give, for every value a transform passes (outside 0 to 1 too) and
// in their 16-bit tables.
TEST(PlatformColor, BuiltInCurvesAreLittleCMSsOwn) {
  constexpr double srgb[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  std::vector<float> values = {
      -1e30f,   -3,   -0.25f, -1e-30f, 0, 1e-38f, 1e-7f, 0.0031308f,
      0.04045f, 0.2f, 0.5f,   0.999f,  1, 1.7f,   1e20f, std::numeric_limits<float>::infinity()};
  for (int i = 0; i < 4096; ++i) values.push_back(static_cast<float>(i / 4095.0));
  std::uint32_t state = 12345;  // values of every exponent, both signs
  for (int i = 0; i < 20000; ++i) {
    state = state * 1664525u + 1013904223u;
    float value = 0;
    const std::uint32_t bits = state & 0xBFFFFFFFu;  // finite
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  struct Case {
    const char* name;
    cmsHPROFILE profile;
    cmsTagSignature tag;
    cmsToneCurve* own;
  };
  const Case cases[] = {
      {"linear twin", ColorSpace::genericRGB().profile()->linearHandle(), cmsSigGreenTRCTag,
       cmsBuildGamma(nullptr, 1.0)},
      {"sRGB", ColorSpace::sRGB().profile()->handle(), cmsSigRedTRCTag, cmsBuildParametricToneCurve(nullptr, 4, srgb)},
      {"device grey", ColorSpace::deviceGray().profile()->handle(), cmsSigGrayTRCTag,
       cmsBuildParametricToneCurve(nullptr, 4, srgb)},
  };
  for (const Case& c : cases) {
    auto* curve = static_cast<cmsToneCurve*>(cmsReadTag(c.profile, c.tag));
    ASSERT_NE(curve, nullptr) << c.name;
    cmsToneCurve* reverse = cmsReverseToneCurve(curve);
    cmsToneCurve* ownReverse = cmsReverseToneCurve(c.own);
    for (const auto& [made, own] : {std::pair{curve, c.own}, std::pair{reverse, ownReverse}}) {
      for (const float v : values)
        ASSERT_EQ(cmsEvalToneCurveFloat(made, v), cmsEvalToneCurveFloat(own, v)) << c.name << " " << v;
      const cmsUInt32Number entries = cmsGetToneCurveEstimatedTableEntries(made);
      ASSERT_EQ(entries, cmsGetToneCurveEstimatedTableEntries(own)) << c.name;
      EXPECT_TRUE(std::equal(cmsGetToneCurveEstimatedTable(made), cmsGetToneCurveEstimatedTable(made) + entries,
                             cmsGetToneCurveEstimatedTable(own)))
          << c.name;
    }
    cmsFreeToneCurve(ownReverse);
    cmsFreeToneCurve(reverse);
    cmsFreeToneCurve(c.own);
  }
}

TEST(PlatformColor, GenericRGBIsNotSRGB) {
  // Lapis Lazuli from a calibrated-RGB colour list: macOS shows #2B6B8D.
  const double stored[] = {0.1333, 0.3412, 0.4784};
  const Color lapis = Color::withComponents(ColorSpace::genericRGB(), stored, 1);
  EXPECT_EQ(ColorEngine::paletteColor(lapis, "Lapis Lazuli").hex, "#2B6B8D");
}

TEST(PlatformColor, GreyCMYKAndCatalogueColours) {
  const double half[] = {0.5};
  EXPECT_EQ(ColorEngine::paletteColor(Color::withComponents(ColorSpace::deviceGray(), half, 1), std::nullopt).hex,
            "#808080");
  const double white[] = {1};
  EXPECT_EQ(ColorEngine::paletteColor(Color::withComponents(ColorSpace::genericGray(), white, 1), std::nullopt).hex,
            "#FFFFFF");
  const double cyan[] = {1, 0, 0, 0};
  const Color cmyk = Color::withComponents(ColorSpace::deviceCMYK(), cyan, 1);
  EXPECT_EQ(ColorEngine::paletteColor(cmyk, std::nullopt).hex, "#00FFFF");
  EXPECT_FALSE(cmyk.colorSpace().isRGB());

  const Color named = Color::catalogColor("System", "controlColor");
  EXPECT_FALSE(named.converted(ColorSpace::sRGB()));
  double r = 0.25, g = 0.25, b = 0.25, a = 0.25;
  named.getRed(r, g, b, a);
  EXPECT_EQ(r, 0.25);  // not an RGB colour: the caller's values stay
  const PaletteColor fromNamed = ColorEngine::paletteColor(named, "controlColor");
  EXPECT_EQ(fromNamed.hex, "#000000");
  EXPECT_EQ(fromNamed.opacity, 0);
  EXPECT_EQ(fromNamed.colorSpace, PaletteColorSpace::srgb);
}

TEST(PlatformColor, NamedColoursFollowTheCurrentDrawingAppearance) {
  using platform::Appearance;
  const struct {
    Appearance appearance;
    std::array<double, 4> background, label, secondaryLabel;
  } cases[] = {
      {Appearance::aqua, {0xEC / 255.0, 0xEC / 255.0, 0xEC / 255.0, 1}, {0, 0, 0, 0.85}, {0, 0, 0, 0.5}},
      {Appearance::darkAqua, {0x32 / 255.0, 0x32 / 255.0, 0x32 / 255.0, 1}, {1, 1, 1, 0.85}, {1, 1, 1, 0.55}},
  };
  for (const auto& c : cases) {
    const platform::DrawingAppearanceScope scope(c.appearance);
    const char* name = c.appearance == Appearance::aqua ? "aqua" : "darkAqua";
    EXPECT_EQ(rgbaOf(Color::windowBackgroundColor()), c.background) << name;
    EXPECT_EQ(rgbaOf(Color::labelColor()), c.label) << name;
    EXPECT_EQ(rgbaOf(Color::secondaryLabelColor()), c.secondaryLabel) << name;
    EXPECT_EQ(rgbaOf(Color::whiteColor()), (std::array<double, 4>{1, 1, 1, 1})) << name;  // the same in both
  }
}

TEST(PlatformColor, AppearanceScopesNestAndDefaultToAqua) {
  using platform::Appearance;
  EXPECT_EQ(platform::currentDrawingAppearance(), Appearance::aqua);
  const Color light = Color::labelColor();
  {
    const platform::DrawingAppearanceScope dark(Appearance::darkAqua);
    {
      const platform::DrawingAppearanceScope inner(Appearance::aqua);
      EXPECT_EQ(Color::labelColor(), light);
    }
    EXPECT_EQ(platform::currentDrawingAppearance(), Appearance::darkAqua);
    EXPECT_NE(Color::labelColor(), light);
  }
  EXPECT_EQ(platform::currentDrawingAppearance(), Appearance::aqua);
  EXPECT_EQ(Color::labelColor(), light);
}

TEST(PlatformColor, SpacesCompareByIdentity) {
  EXPECT_EQ(ColorSpace::sRGB(), ColorSpace::sRGB());
  EXPECT_NE(ColorSpace::sRGB(), ColorSpace::deviceRGB());  // the same numbers, another space
  EXPECT_NE(ColorSpace::genericRGB(), ColorSpace::displayP3());
  EXPECT_FALSE(ColorSpace::fromICCProfile({}));
  EXPECT_FALSE(ColorSpace::fromICCProfile(platform::Data(200, 0x41)));
}

TEST(ColorBridge, TagsFollowTheColoursOwnSpace) {
  const double grey[] = {0.2, 0.4, 0.6};
  const PaletteColor device = ColorEngine::paletteColor(Color::withComponents(ColorSpace::deviceRGB(), grey, 1), "D");
  EXPECT_EQ(device.colorSpace, PaletteColorSpace::genericRGB);
  EXPECT_EQ(device.hex, "#336699");  // device RGB reads as sRGB
  EXPECT_EQ(device.name, "D");

  // Display P3 keeps its tag but stores the sRGB bytes of the converted colour.
  const Color p3Orange = *Color::colorWithRed(1, 128 / 255.0, 0, 1).converted(ColorSpace::displayP3());
  const PaletteColor p3 = ColorEngine::paletteColor(p3Orange, {});
  EXPECT_EQ(p3.colorSpace, PaletteColorSpace::displayP3);
  EXPECT_EQ(p3.hex, "#FF8000");

  // Pure P3 red lies outside sRGB; its bytes are clamped.
  const double red[] = {1, 0, 0};
  EXPECT_EQ(ColorEngine::paletteColor(Color::withComponents(ColorSpace::displayP3(), red, 1), {}).hex, "#FF0000");

  const PaletteColor translucent = ColorEngine::paletteColor(Color::colorWithRed(1, 0, 0, 0.4), {});
  EXPECT_EQ(translucent.opacity, 0.4);
  EXPECT_EQ(translucent.hex, "#FF0000");
  EXPECT_EQ(translucent.colorSpace, PaletteColorSpace::srgb);
}

TEST(ColorBridge, RoundTripsKeepTheHex) {
  // Every colour of a grid over the sRGB cube, saturated corners included.
  std::vector<std::string> hexes;
  static constexpr char digits[] = "0123456789ABCDEF";
  for (int r = 0; r < 256; r += 17)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 17)
        hexes.push_back(
            {'#', digits[r >> 4], digits[r & 15], digits[g >> 4], digits[g & 15], digits[b >> 4], digits[b & 15]});
  hexes.insert(hexes.end(), {"#900C3F", "#FF5733", "#010203"});
  for (const auto space : PaletteColorSpace::allCases) {
    for (const std::string& hex : hexes) {
      const PaletteColor original(std::nullopt, hex, 0.75, space);
      const auto platformColour = ColorEngine::platformColor(original);
      ASSERT_TRUE(platformColour);
      const PaletteColor back = ColorEngine::paletteColor(*platformColour, std::nullopt);
      EXPECT_EQ(back.hex, original.hex) << hex << " in " << PaletteColorSpace(space).rawValue();
      EXPECT_EQ(back.colorSpace, space);
      EXPECT_DOUBLE_EQ(back.opacity, 0.75);
    }
  }
  // The numbers change with the space, the appearance does not.
  const auto p3 = ColorEngine::platformColor(PaletteColor(std::nullopt, "#FF8000", 1, PaletteColorSpace::displayP3));
  EXPECT_EQ(p3->colorSpace(), ColorSpace::displayP3());
  EXPECT_NEAR(rgbaOf(*p3)[0], 0.9360, 5e-4);

  PaletteColor unparsable(std::nullopt, "#000000");
  unparsable.hex = "#\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16";
  EXPECT_FALSE(ColorEngine::platformColor(unparsable));
}

}  // namespace
