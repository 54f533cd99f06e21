#pragma once

#include <gtk/gtk.h>

#include "vantel/platform/window/window_library.hpp"

// The window's view of every colour: the grid's heading above cells that
// reflow with the width and scroll, each a swatch with its label and value
// in whichever of dark or light text contrasts more with it. A click, Enter
// or Ctrl+C copies the selected cell's value, and says so for a moment.
namespace vantel::platform::extension::window {

class ColorGridView {
 public:
  /// `grid` must outlive the view.
  explicit ColorGridView(const CellGrid& grid);
  ~ColorGridView();
  ColorGridView(const ColorGridView&) = delete;
  ColorGridView& operator=(const ColorGridView&) = delete;

  /// The view's widget, owned by the view until it is put in a window.
  GtkWidget* widget() const { return root_; }
  /// Gives the keyboard to the cells.
  void focus();

 private:
  static void setupCell(GtkSignalListItemFactory*, GtkListItem* item, gpointer self);
  static void bindCell(GtkSignalListItemFactory*, GtkListItem* item, gpointer self);
  static void drawCell(GtkDrawingArea* area, cairo_t* cairo, int width, int height, gpointer);
  void copy(std::size_t index);

  const CellGrid& grid_;
  GtkWidget* root_;
  GtkWidget* cells_;
  GtkWidget* notice_;
  GtkSingleSelection* selection_;
  guint noticeTimer_ = 0;
  guint focusSource_ = 0;
};

}  // namespace vantel::platform::extension::window
