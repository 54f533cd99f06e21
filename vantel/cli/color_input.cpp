#include "vantel/cli/color_input.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "vantel/cli/css_color_names.hpp"
#include "vantel/core/color/hex_form.hpp"
#include "vantel/platform/unicode/unicode_text.hpp"

namespace vantel::cli {
namespace {

using ColorEngine::RGBA;

constexpr double pi = 3.141592653589793;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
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

// CSS numbers: a sign, digits with an optional fraction (or a fraction
// alone), an optional exponent; then "%", an angle unit or nothing.
std::optional<std::vector<Token>> tokens(std::string_view text) {
  std::vector<Token> out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (isSpace(c)) {
      ++i;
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
      std::string_view number = text.substr(start, i - start);
      if (number.starts_with('+')) number.remove_prefix(1);  // from_chars takes no plus sign
      double value = 0;
      const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
      if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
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
  return out;
}

// Three values and an optional alpha, in one of the two forms: commas
// between all of them (the legacy form, without "none"), or spaces with
// "/" before the alpha.
struct Arguments {
  Token values[3];
  std::optional<Token> alpha;
  bool legacy = false;
};

std::optional<Arguments> arguments(const std::vector<Token>& list) {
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

double gammaEncoded(double linear) {
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// OKLab back to linear sRGB with the model's published inverse matrices;
// colours outside sRGB are clipped per channel.
std::optional<RGBA> oklchFunction(const Arguments& args) {
  if (args.legacy) return std::nullopt;
  const auto lightness = amountOf(args.values[0], 1);
  const auto chroma = amountOf(args.values[1], 0.4);
  const auto hue = hueOf(args.values[2]);
  const auto alpha = alphaOf(args.alpha);
  if (!lightness || !chroma || !hue || !alpha) return std::nullopt;
  const double L = std::clamp(*lightness, 0.0, 1.0);
  const double C = std::max(*chroma, 0.0);
  const double a = C * std::cos(*hue * pi / 180);
  const double b = C * std::sin(*hue * pi / 180);

  const double l = std::pow(L + 0.3963377774 * a + 0.2158037573 * b, 3);
  const double m = std::pow(L - 0.1055613458 * a - 0.0638541728 * b, 3);
  const double s = std::pow(L - 0.0894841775 * a - 1.2914855480 * b, 3);
  const double R = +4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s;
  const double G = -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s;
  const double B = -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s;
  return RGBA{clipped(gammaEncoded(clipped(R))), clipped(gammaEncoded(clipped(G))), clipped(gammaEncoded(clipped(B))),
              *alpha};
}

std::optional<RGBA> functional(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos || !text.ends_with(')')) return std::nullopt;
  const std::string name = lowerASCII(text.substr(0, open));
  const auto list = tokens(text.substr(open + 1, text.size() - open - 2));
  if (!list) return std::nullopt;
  const auto args = arguments(*list);
  if (!args) return std::nullopt;
  if (name == "rgb" || name == "rgba") return rgbFunction(*args);
  if (name == "hsl" || name == "hsla") return hslFunction(*args);
  if (name == "oklch") return oklchFunction(*args);
  return std::nullopt;
}

}  // namespace

std::optional<RGBA> readColor(std::string_view input) {
  const std::string valid = platform::unicode::repairedUTF8(input);
  const std::string_view text = platform::unicode::trimmingWhitespaceAndNewlines(valid);
  if (const auto hex = cssHex(text)) return hex;
  if (text.find('(') != std::string_view::npos) return functional(text);
  if (const auto rgb = cssNamedColor(text)) {
    auto byte = [&](int shift) { return ((*rgb >> shift) & 0xFF) / 255.0; };
    return RGBA{byte(16), byte(8), byte(0), 1};
  }
  if (lowerASCII(text) == "transparent") return RGBA{0, 0, 0, 0};
  // Whatever else the hex rules take, read as they read it.
  if (ColorEngine::isValidHex(input)) return ColorEngine::rgbaComponents(input, 1);
  return std::nullopt;
}

}  // namespace vantel::cli
