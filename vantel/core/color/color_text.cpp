#include "vantel/core/color/color_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "vantel/core/color/css_color_spaces.hpp"
#include "vantel/core/color/css_color_names.hpp"
#include "vantel/core/color/hex_form.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::ColorEngine {
namespace {

using CSSColorSpaces::OKLab;

constexpr double pi = 3.141592653589793;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string lowerASCII(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  const char lower = static_cast<char>(c | 0x20);
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// --- CSS hex: "#" and 3, 4, 6 or 8 digits, the 4th and 8th forms with alpha.

std::optional<RGBA> cssHex(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;
  std::vector<int> digits;
  for (const char c : text) {
    if (hexValue(c) < 0) return std::nullopt;
    digits.push_back(hexValue(c));
  }
  const bool shortForm = text.size() <= 4;
  auto channel = [&](std::size_t i) {
    const int value = shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
    return value / 255.0;
  };
  const bool alpha = text.size() == 4 || text.size() == 8;
  return RGBA{channel(0), channel(1), channel(2), alpha ? channel(3) : 1.0};
}

// --- The functional notations.

struct Token {
  enum Kind { number, percentage, angle, none, comma, slash } kind;
  double value = 0;  // an angle in degrees
};

std::optional<double> angleInDegrees(double value, std::string_view unit) {
  const std::string lower = lowerASCII(unit);
  if (lower == "deg") return value;
  if (lower == "grad") return value * 0.9;
  if (lower == "rad") return value * 180 / pi;
  if (lower == "turn") return value * 360;
  return std::nullopt;
}

// A number too large for a double is the largest one, as CSS clamps
// numbers to the range it can hold; one too small is zero.
std::optional<double> numberValue(std::string_view number) {
  if (number.starts_with('+')) number.remove_prefix(1);  // from_chars takes no plus sign
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (end != number.data() + number.size()) return std::nullopt;
  if (error == std::errc()) return value;
  if (error != std::errc::result_out_of_range) return std::nullopt;
  // The decimal exponent of the first significant digit tells which it was.
  const std::size_t e = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, e);
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = number.substr(e + 1);
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    for (const char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 100000L);
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  const long position = first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
  const double largest = std::numeric_limits<double>::max();
  if (exponent + position < 0) return 0.0;
  return mantissa.starts_with('-') ? -largest : largest;
}

// CSS numbers: a sign, digits with an optional fraction (or a fraction
// alone), an optional exponent; then "%", an angle unit or nothing.
// No colour takes more than seven: three values and an alpha, with the
// commas or the slash between them.
struct TokenList {
  std::array<Token, 7> items;
  std::size_t count = 0;

  std::size_t size() const { return count; }
  const Token& operator[](std::size_t i) const { return items[i]; }
  const Token* begin() const { return items.data(); }
  const Token* end() const { return items.data() + count; }
};

std::optional<TokenList> tokens(std::string_view text) {
  struct Out : TokenList {
    bool full() const { return count == items.size(); }
    void push_back(const Token& token) { items[count++] = token; }
  } out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (isSpace(c)) {
      ++i;
    } else if (out.full()) {
      return std::nullopt;
    } else if (c == ',' || c == '/') {
      out.push_back({c == ',' ? Token::comma : Token::slash});
      ++i;
    } else if (isLetter(c)) {
      const std::size_t start = i;
      while (i < n && isLetter(text[i])) ++i;
      if (lowerASCII(text.substr(start, i - start)) != "none") return std::nullopt;
      out.push_back({Token::none});
    } else {
      const std::size_t start = i;
      if (c == '+' || c == '-') ++i;
      std::size_t digits = 0;
      while (i < n && isDigit(text[i])) ++i, ++digits;
      if (i < n && text[i] == '.') {
        ++i;
        std::size_t fraction = 0;
        while (i < n && isDigit(text[i])) ++i, ++fraction;
        if (fraction == 0) return std::nullopt;
        digits += fraction;
      }
      if (digits == 0) return std::nullopt;
      if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && isDigit(text[j])) {
          while (j < n && isDigit(text[j])) ++j;
          i = j;
        }
      }
      const auto parsed = numberValue(text.substr(start, i - start));
      if (!parsed) return std::nullopt;
      const double value = *parsed;
      if (i < n && text[i] == '%') {
        ++i;
        out.push_back({Token::percentage, value});
      } else if (i < n && isLetter(text[i])) {
        const std::size_t unit = i;
        while (i < n && isLetter(text[i])) ++i;
        const auto degrees = angleInDegrees(value, text.substr(unit, i - unit));
        if (!degrees) return std::nullopt;
        out.push_back({Token::angle, *degrees});
      } else {
        out.push_back({Token::number, value});
      }
      if (i < n && !isSpace(text[i]) && text[i] != ',' && text[i] != '/') return std::nullopt;
    }
  }
  return static_cast<TokenList>(out);
}

// Three values and an optional alpha, in one of the two forms: commas
// between all of them (the legacy form, without "none"), or spaces with
// "/" before the alpha.
struct Arguments {
  Token values[3];
  std::optional<Token> alpha;
  bool legacy = false;
};

std::optional<Arguments> arguments(const TokenList& list) {
  Arguments out;
  auto isValue = [](const Token& t) { return t.kind != Token::comma && t.kind != Token::slash; };
  const bool commas = std::any_of(list.begin(), list.end(), [](const Token& t) { return t.kind == Token::comma; });
  if (commas) {
    if (list.size() != 5 && list.size() != 7) return std::nullopt;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const bool wanted = i % 2 == 0 ? isValue(list[i]) && list[i].kind != Token::none : list[i].kind == Token::comma;
      if (!wanted) return std::nullopt;
    }
    out.values[0] = list[0], out.values[1] = list[2], out.values[2] = list[4];
    if (list.size() == 7) out.alpha = list[6];
    out.legacy = true;
    return out;
  }
  if (list.size() != 3 && list.size() != 5) return std::nullopt;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!isValue(list[i])) return std::nullopt;
    out.values[i] = list[i];
  }
  if (list.size() == 5) {
    if (list[3].kind != Token::slash || !isValue(list[4])) return std::nullopt;
    out.alpha = list[4];
  }
  return out;
}

std::optional<double> alphaOf(const std::optional<Token>& token) {
  if (!token) return 1.0;
  switch (token->kind) {
    case Token::number: return std::clamp(token->value, 0.0, 1.0);
    case Token::percentage: return std::clamp(token->value / 100, 0.0, 1.0);
    case Token::none: return 0.0;
    default: return std::nullopt;
  }
}

std::optional<double> hueOf(const Token& token) {
  if (token.kind == Token::none) return 0.0;
  if (token.kind != Token::number && token.kind != Token::angle) return std::nullopt;
  if (!std::isfinite(token.value)) return 0.0;  // a turn unit can take the largest number past it
  const double hue = std::fmod(token.value, 360);
  return hue < 0 ? hue + 360 : hue;
}

// A number or percentage scaled so that 100% is `full`; "none" is 0.
std::optional<double> amountOf(const Token& token, double full) {
  if (token.kind == Token::none) return 0.0;
  if (token.kind == Token::number) return token.value;
  if (token.kind == Token::percentage) return token.value / 100 * full;
  return std::nullopt;
}

double clipped(double component) { return std::clamp(component, 0.0, 1.0); }

std::optional<RGBA> rgbFunction(const Arguments& args) {
  if (args.legacy) {
    const auto kind = args.values[0].kind;
    if ((kind != Token::number && kind != Token::percentage) || args.values[1].kind != kind ||
        args.values[2].kind != kind)
      return std::nullopt;
  }
  double channels[3];
  for (int i = 0; i < 3; ++i) {
    const auto value = amountOf(args.values[i], 255);
    if (!value) return std::nullopt;
    channels[i] = clipped(*value / 255);
  }
  const auto alpha = alphaOf(args.alpha);
  if (!alpha) return std::nullopt;
  return RGBA{channels[0], channels[1], channels[2], *alpha};
}

// CSS Color 4's conversion: each channel from the hue's distance to it.
std::optional<RGBA> hslFunction(const Arguments& args) {
  if (args.legacy && (args.values[1].kind != Token::percentage || args.values[2].kind != Token::percentage))
    return std::nullopt;
  const auto hue = hueOf(args.values[0]);
  const auto saturation = amountOf(args.values[1], 100);
  const auto lightness = amountOf(args.values[2], 100);
  const auto alpha = alphaOf(args.alpha);
  if (!hue || !saturation || !lightness || !alpha) return std::nullopt;
  const double s = std::max(*saturation, 0.0) / 100;
  const double l = std::clamp(*lightness, 0.0, 100.0) / 100;
  auto channel = [&](double n) {
    const double k = std::fmod(n + *hue / 30, 12);
    const double a = s * std::min(l, 1 - l);
    return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
  };
  return RGBA{clipped(channel(0)), clipped(channel(8)), clipped(channel(4)), *alpha};
}

// Components past these are far outside every gamut CSS maps from, and
// still cube without overflow; a pair is scaled as one, keeping its hue.
constexpr double largestLabAxis = 1e6, largestOKLabAxis = 1e3, largestChannel = 1e6;

std::pair<double, double> withinRadius(double a, double b, double radius) {
  const double larger = std::max(std::abs(a), std::abs(b));
  if (!(larger > radius)) return {a, b};
  a /= larger, b /= larger;  // first, so that the length cannot overflow
  const double length = std::hypot(a, b);
  return {a / length * radius, b / length * radius};
}

std::pair<double, double> polar(double chroma, double hue) {
  return {chroma * std::cos(hue * pi / 180), chroma * std::sin(hue * pi / 180)};
}

// lab(), lch(), oklab() and oklch(): lightness clamped to its range,
// negative chroma to 0, then mapped into sRGB as CSS maps them.
enum class LabForm { lab, lch, okLab, okLCH };

std::optional<RGBA> labFunction(const Arguments& args, LabForm form) {
  if (args.legacy) return std::nullopt;
  const bool ok = form == LabForm::okLab || form == LabForm::okLCH;
  const bool cylindrical = form == LabForm::lch || form == LabForm::okLCH;
  const double fullLightness = ok ? 1 : 100;
  const double fullAxis = ok ? 0.4 : (cylindrical ? 150 : 125);
  const auto lightness = amountOf(args.values[0], fullLightness);
  const auto first = amountOf(args.values[1], fullAxis);
  const auto second = cylindrical ? hueOf(args.values[2]) : amountOf(args.values[2], fullAxis);
  const auto alpha = alphaOf(args.alpha);
  if (!lightness || !first || !second || !alpha) return std::nullopt;
  const double l = std::clamp(*lightness, 0.0, fullLightness);
  auto [a, b] = cylindrical ? polar(std::max(*first, 0.0), *second) : std::pair{*first, *second};
  std::tie(a, b) = withinRadius(a, b, ok ? largestOKLabAxis : largestLabAxis);
  const OKLab origin = ok ? OKLab{l, a, b} : CSSColorSpaces::okLabFromLabD50(l, a, b);
  return CSSColorSpaces::gamutMappedSRGB(origin, *alpha);
}

// White and black mixed into the hue's full colour; together at 100% or
// more they give the grey of their proportion.
std::optional<RGBA> hwbFunction(const Arguments& args) {
  if (args.legacy) return std::nullopt;
  const auto hue = hueOf(args.values[0]);
  const auto whiteness = amountOf(args.values[1], 100);
  const auto blackness = amountOf(args.values[2], 100);
  const auto alpha = alphaOf(args.alpha);
  if (!hue || !whiteness || !blackness || !alpha) return std::nullopt;
  const double w = std::clamp(*whiteness, 0.0, 100.0) / 100, k = std::clamp(*blackness, 0.0, 100.0) / 100;
  if (w + k >= 1) {
    const double grey = w / (w + k);
    return RGBA{grey, grey, grey, *alpha};
  }
  auto channel = [&](double n) {
    const double h = std::fmod(n + *hue / 30, 12);
    const double full = 0.5 - 0.5 * std::max(-1.0, std::min({h - 3, 9 - h, 1.0}));
    return clipped(full * (1 - w - k) + w);
  };
  return RGBA{channel(0), channel(8), channel(4), *alpha};
}

// color() in srgb, display-p3, srgb-linear and the XYZ spaces: numbers, or
// percentages of 1.
std::optional<RGBA> colorFunction(std::string_view space, const Arguments& args) {
  if (args.legacy) return std::nullopt;
  std::array<double, 3> encoded;
  for (std::size_t i = 0; i < 3; ++i) {
    const auto value = amountOf(args.values[i], 1);
    if (!value) return std::nullopt;
    encoded[i] = *value;
  }
  const auto alpha = alphaOf(args.alpha);
  if (!alpha) return std::nullopt;
  const double largest = std::max({std::abs(encoded[0]), std::abs(encoded[1]), std::abs(encoded[2])});
  if (largest > largestChannel)
    for (double& x : encoded) x = x / largest * largestChannel;
  using namespace CSSColorSpaces;
  if (space == "srgb") return gamutMappedSRGB(encoded, *alpha);
  if (space == "display-p3")
    return gamutMappedSRGB(encodedFromLinear(linearSRGBFromLinearDisplayP3(linearFromEncoded(encoded))), *alpha);
  if (space == "srgb-linear") return gamutMappedSRGB(encodedFromLinear(encoded), *alpha);
  if (space == "xyz" || space == "xyz-d65")
    return gamutMappedSRGB(encodedFromLinear(linearSRGBFromXYZD65(encoded)), *alpha);
  if (space == "xyz-d50") return gamutMappedSRGB(encodedFromLinear(linearSRGBFromXYZD50(encoded)), *alpha);
  return std::nullopt;
}

std::optional<RGBA> functional(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos || !text.ends_with(')')) return std::nullopt;
  const std::string name = lowerASCII(text.substr(0, open));
  std::string_view inside = text.substr(open + 1, text.size() - open - 2);
  std::string space;
  if (name == "color") {
    // The colour space's name comes first, before the numbers.
    const std::size_t start = std::min(inside.find_first_not_of(" \t\n\r\f"), inside.size());
    const std::size_t end = std::min(inside.find_first_of(" \t\n\r\f", start), inside.size());
    space = lowerASCII(inside.substr(start, end - start));
    inside.remove_prefix(end);
  }
  const auto list = tokens(inside);
  if (!list) return std::nullopt;
  const auto args = arguments(*list);
  if (!args) return std::nullopt;
  if (name == "rgb" || name == "rgba") return rgbFunction(*args);
  if (name == "hsl" || name == "hsla") return hslFunction(*args);
  if (name == "hwb") return hwbFunction(*args);
  if (name == "lab") return labFunction(*args, LabForm::lab);
  if (name == "lch") return labFunction(*args, LabForm::lch);
  if (name == "oklab") return labFunction(*args, LabForm::okLab);
  if (name == "oklch") return labFunction(*args, LabForm::okLCH);
  if (name == "color") return colorFunction(space, *args);
  return std::nullopt;
}

}  // namespace

std::optional<RGBA> readCSSColor(std::string_view input) {
  const std::string_view text = trimmed(input);
  if (const auto hex = cssHex(text)) return hex;
  if (text.find('(') != std::string_view::npos) return functional(text);
  if (const auto rgb = cssNamedColor(text)) {
    auto byte = [&](int shift) { return ((*rgb >> shift) & 0xFF) / 255.0; };
    return RGBA{byte(16), byte(8), byte(0), 1};
  }
  if (lowerASCII(text) == "transparent") return RGBA{0, 0, 0, 0};
  return std::nullopt;
}

std::optional<RGBA> readColor(std::string_view input) {
  const std::string valid = platform::unicode::repairedUTF8(input);
  const std::string_view text = platform::unicode::trimmingWhitespaceAndNewlines(valid);
  if (const auto css = readCSSColor(text)) return css;
  if (text.find('(') != std::string_view::npos) return std::nullopt;  // a function the hex rules must not read
  // Whatever else the hex rules take, read as they read it.
  if (ColorEngine::isValidHex(input)) return ColorEngine::rgbaComponents(input, 1);
  return std::nullopt;
}

}  // namespace vantel::ColorEngine
