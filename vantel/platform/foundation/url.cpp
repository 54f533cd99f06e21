#include "vantel/platform/foundation/url.hpp"

namespace vantel::platform {
namespace {

// The last component as a range of the path, trailing slashes left out.
std::pair<std::size_t, std::size_t> lastComponentRange(const std::string& path) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  if (end == 1 && path[0] == '/') return {0, 1};
  const std::size_t slash = path.rfind('/', end == 0 ? 0 : end - 1);
  const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
  return {begin, end};
}

// The position of the extension's dot inside the last component, if any.
std::optional<std::size_t> extensionDot(const std::string& path) {
  const auto [begin, end] = lastComponentRange(path);
  if (end <= begin) return std::nullopt;
  const std::size_t dot = path.rfind('.', end - 1);
  if (dot == std::string::npos || dot <= begin || dot + 1 >= end) return std::nullopt;
  return dot;
}

// Schemes and host names compare without case (RFC 3986): FILE:///a is file:///a.
bool startsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

URL URL::fileURL(std::string path) { return URL(std::move(path)); }

std::optional<URL> URL::fromArgument(std::string_view text) {
  constexpr std::string_view scheme = "file://";
  if (!startsWithIgnoringCase(text, scheme)) {
    // Any other scheme is not ours; a plain path has none.
    const auto colon = text.find(':');
    const auto slash = text.find('/');
    if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash) &&
        text.substr(colon).starts_with("://"))
      return std::nullopt;
    return URL(std::string(text));
  }
  std::string_view rest = text.substr(scheme.size());
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && !(host.size() == 9 && startsWithIgnoringCase(host, "localhost"))) return std::nullopt;
  rest = rest.substr(slash);
  std::string path;
  path.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '?' || rest[i] == '#') break;
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    if (i + 2 >= rest.size()) return std::nullopt;
    const int high = hexValue(rest[i + 1]);
    const int low = hexValue(rest[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const char decoded = static_cast<char>(high * 16 + low);
    if (decoded == '\0') return std::nullopt;  // a path cannot hold NUL
    path += decoded;
    i += 2;
  }
  return URL(std::move(path));
}

std::string URL::lastPathComponent() const {
  const auto [begin, end] = lastComponentRange(path_);
  return path_.substr(begin, end - begin);
}

std::string URL::pathExtension() const {
  const auto dot = extensionDot(path_);
  if (!dot) return {};
  const auto end = lastComponentRange(path_).second;
  return path_.substr(*dot + 1, end - *dot - 1);
}

URL URL::deletingPathExtension() const {
  const auto dot = extensionDot(path_);
  if (!dot) return *this;
  const auto end = lastComponentRange(path_).second;
  return URL(path_.substr(0, *dot) + path_.substr(end));
}

URL URL::deletingLastPathComponent() const {
  const std::size_t begin = lastComponentRange(path_).first;
  if (begin == 0) return URL(path_.starts_with('/') ? "/" : ".");
  std::string parent = path_.substr(0, begin);
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  return URL(std::move(parent));
}

URL URL::appendingPathComponent(std::string_view component) const {
  std::string path = path_;
  if (!path.empty() && path.back() != '/') path += '/';
  path += component;
  return URL(std::move(path));
}

}  // namespace vantel::platform
