// Draws a palette picture with the installed renderer, as an outside program would.
#include <cstdio>

#include <vantel/core/model/palette.hpp>
#include <vantel/core/render/palette_preview_renderer.hpp>

int main() {
  const vantel::Palette palette("Consumer", {vantel::PaletteColor("Coral", "#FF5733")});
  const vantel::platform::Image picture = vantel::PalettePreviewRenderer::render(palette, {128, 128});
  // The swatch fills the lower part of the picture.
  if (picture.pixelWidth() != 128 || picture.pixelRGBA(64, 90) != 0xFF5733FF) return 1;
  std::printf("rendered %d x %d\n", picture.pixelWidth(), picture.pixelHeight());
  return 0;
}
