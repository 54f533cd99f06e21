// Uses the installed library the way an outside program would.
#include <cstdio>
#include <string>

#include <vantel/core/color/hex_form.hpp>
#include <vantel/core/documents/palette_file_service.hpp>
#include <vantel/core/version.hpp>

int main() {
  const std::string text =
      R"({"name": "Consumer", "version": 1, "colors": [{"hex": "abc", "opacity": 1, "colorSpace": "srgb"}]})";
  const vantel::Palette palette = vantel::PaletteFileService::decode(vantel::platform::Data(text.begin(), text.end()));
  if (palette.colors.at(0).hex != "#AABBCC" || vantel::ColorEngine::normalizeHex("ff8000") != "#FF8000") return 1;
  std::printf("vantel %s: %s\n", vantel::version, palette.name.c_str());
  return 0;
}
