#include "vantel/platform/window/color_grid.hpp"

#include <algorithm>
#include <memory>

G_DECLARE_FINAL_TYPE(VantelCellList, vantel_cell_list, VANTEL, CELL_LIST, GObject)

// The cells as a list model of plain objects that carry only their index,
// made when the grid shows them: a palette of millions of colours costs
// what the visible cells cost.
struct _VantelCellList {
  GObject parent_instance;
  guint count;
};

namespace {

constexpr const char* indexKey = "vantel-cell-index";
constexpr const char* cellKey = "vantel-cell";
// Points: a cell's swatch, the text's margin, how long a notice stays.
constexpr int cellWidth = 148;
constexpr int cellHeight = 96;
constexpr double textMargin = 8;
constexpr guint noticeMilliseconds = 1600;

GType itemType(GListModel*) { return G_TYPE_OBJECT; }

guint itemCount(GListModel* list) { return VANTEL_CELL_LIST(list)->count; }

gpointer item(GListModel* list, guint position) {
  if (position >= VANTEL_CELL_LIST(list)->count) return nullptr;
  GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  g_object_set_data(object, indexKey, GUINT_TO_POINTER(position));
  return object;
}

void initList(GListModelInterface* iface) {
  iface->get_item_type = itemType;
  iface->get_n_items = itemCount;
  iface->get_item = item;
}

}  // namespace

G_DEFINE_FINAL_TYPE_WITH_CODE(VantelCellList, vantel_cell_list, G_TYPE_OBJECT,
                              G_IMPLEMENT_INTERFACE(G_TYPE_LIST_MODEL, initList))

static void vantel_cell_list_class_init(VantelCellListClass*) {}
static void vantel_cell_list_init(VantelCellList*) {}

namespace vantel::platform::extension::window {
namespace {

std::size_t indexOf(gpointer object) { return GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(object), indexKey)); }

GtkWidget* label(const std::string& text, const char* cssClass) {
  GtkWidget* widget = gtk_label_new(text.c_str());
  gtk_label_set_ellipsize(GTK_LABEL(widget), PANGO_ELLIPSIZE_END);
  gtk_label_set_xalign(GTK_LABEL(widget), 0);
  gtk_widget_add_css_class(widget, cssClass);
  return widget;
}

// A light checkerboard shows through a translucent swatch.
void drawChecks(cairo_t* cairo, int width, int height) {
  constexpr int square = 8;
  cairo_set_source_rgb(cairo, 1, 1, 1);
  cairo_paint(cairo);
  cairo_set_source_rgb(cairo, 0.8, 0.8, 0.8);
  for (int y = 0; y < height; y += square)
    for (int x = (y / square % 2) * square; x < width; x += 2 * square) cairo_rectangle(cairo, x, y, square, square);
  cairo_fill(cairo);
}

void drawText(GtkWidget* widget, cairo_t* cairo, const std::string& text, double y, int width, bool bold) {
  PangoLayout* layout = gtk_widget_create_pango_layout(widget, text.c_str());
  pango_layout_set_width(layout, static_cast<int>((width - 2 * textMargin) * PANGO_SCALE));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  if (bold) {
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  cairo_move_to(cairo, textMargin, y);
  pango_cairo_show_layout(cairo, layout);
  g_object_unref(layout);
}

}  // namespace

ColorGridView::ColorGridView(const CellGrid& grid) : grid_(grid) {
  auto* list = VANTEL_CELL_LIST(g_object_new(vantel_cell_list_get_type(), nullptr));
  list->count = static_cast<guint>(std::min<std::size_t>(grid.count, G_MAXUINT));
  selection_ = gtk_single_selection_new(G_LIST_MODEL(list));
  GtkListItemFactory* factory = gtk_signal_list_item_factory_new();
  g_signal_connect(factory, "setup", G_CALLBACK(setupCell), this);
  g_signal_connect(factory, "bind", G_CALLBACK(bindCell), this);
  // The grid takes both references.
  cells_ = gtk_grid_view_new(GTK_SELECTION_MODEL(g_object_ref(selection_)), factory);
  gtk_grid_view_set_max_columns(GTK_GRID_VIEW(cells_), 64);
  gtk_widget_add_css_class(cells_, "vantel-colors");
  g_signal_connect_swapped(cells_, "activate",
                           G_CALLBACK(+[](ColorGridView* self, guint position) { self->copy(position); }), this);
  GtkEventController* keys = gtk_event_controller_key_new();
  g_signal_connect(
      keys, "key-pressed",
      G_CALLBACK(+[](GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer self) -> gboolean {
        auto* view = static_cast<ColorGridView*>(self);
        if ((keyval != GDK_KEY_c && keyval != GDK_KEY_C) || (state & GDK_CONTROL_MASK) == 0) return FALSE;
        const guint selected = gtk_single_selection_get_selected(view->selection_);
        if (selected != GTK_INVALID_LIST_POSITION) view->copy(selected);
        return TRUE;
      }),
      this);
  gtk_widget_add_controller(cells_, keys);

  GtkWidget* scrolled = gtk_scrolled_window_new();
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scrolled), cells_);
  gtk_widget_set_vexpand(scrolled, TRUE);

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  gtk_widget_add_css_class(column, "vantel-grid-page");
  gtk_box_append(GTK_BOX(column), label(grid.heading, "vantel-heading"));
  gtk_box_append(GTK_BOX(column), label(grid.detail, "vantel-detail"));
  gtk_box_append(GTK_BOX(column), scrolled);

  notice_ = gtk_label_new("");
  gtk_widget_add_css_class(notice_, "vantel-notice");
  gtk_widget_set_halign(notice_, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(notice_, GTK_ALIGN_END);
  gtk_widget_set_can_target(notice_, FALSE);
  gtk_widget_set_visible(notice_, FALSE);

  root_ = gtk_overlay_new();
  gtk_overlay_set_child(GTK_OVERLAY(root_), column);
  gtk_overlay_add_overlay(GTK_OVERLAY(root_), notice_);
  g_object_ref_sink(root_);
}

ColorGridView::~ColorGridView() {
  if (noticeTimer_ != 0) g_source_remove(noticeTimer_);
  if (focusSource_ != 0) g_source_remove(focusSource_);
  g_object_unref(selection_);
  g_object_unref(root_);
}

void ColorGridView::focus() {
  gtk_widget_grab_focus(cells_);
  // The cells exist once the grid has been laid out: then the keyboard goes
  // to the selected one, so that the first arrow key moves from it.
  if (focusSource_ == 0)
    focusSource_ = g_idle_add_full(
        G_PRIORITY_LOW,
        +[](gpointer self) {
          auto* view = static_cast<ColorGridView*>(self);
          view->focusSource_ = 0;
          const guint selected = gtk_single_selection_get_selected(view->selection_);
          // The grid's children hold the cells; the grid follows the one that takes the focus.
          for (GtkWidget* child = gtk_widget_get_first_child(view->cells_); child != nullptr;
               child = gtk_widget_get_next_sibling(child)) {
            GtkWidget* cell = gtk_widget_get_first_child(child);
            if (selected != GTK_INVALID_LIST_POSITION && cell != nullptr &&
                GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(cell), indexKey)) == selected + 1) {
              gtk_widget_grab_focus(child);
              break;
            }
          }
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

void ColorGridView::setupCell(GtkSignalListItemFactory*, GtkListItem* item, gpointer self) {
  GtkWidget* area = gtk_drawing_area_new();
  gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(area), cellWidth);
  gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(area), cellHeight);
  gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area), drawCell, nullptr, nullptr);
  // A click copies the cell it lands on, as well as selecting it.
  GtkGesture* click = gtk_gesture_click_new();
  g_signal_connect(click, "released", G_CALLBACK(+[](GtkGestureClick* gesture, int, double, double, gpointer self) {
                     GtkWidget* cell = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
                     gpointer index = g_object_get_data(G_OBJECT(cell), indexKey);
                     if (index != nullptr) static_cast<ColorGridView*>(self)->copy(GPOINTER_TO_UINT(index) - 1);
                   }),
                   self);
  gtk_widget_add_controller(area, GTK_EVENT_CONTROLLER(click));
  gtk_list_item_set_child(item, area);
}

void ColorGridView::bindCell(GtkSignalListItemFactory*, GtkListItem* item, gpointer self) {
  GtkWidget* area = gtk_list_item_get_child(item);
  const std::size_t index = indexOf(gtk_list_item_get_item(item));
  auto* view = static_cast<ColorGridView*>(self);
  // Kept one more than the index, so that no index reads as unset.
  g_object_set_data(G_OBJECT(area), indexKey, GUINT_TO_POINTER(static_cast<guint>(index + 1)));
  g_object_set_data_full(G_OBJECT(area), cellKey, new Cell(view->grid_.cell(index)),
                         [](gpointer cell) { delete static_cast<Cell*>(cell); });
  gtk_widget_set_tooltip_text(area, static_cast<Cell*>(g_object_get_data(G_OBJECT(area), cellKey))->label.c_str());
  gtk_widget_queue_draw(area);
}

void ColorGridView::drawCell(GtkDrawingArea* area, cairo_t* cairo, int width, int height, gpointer) {
  const auto* cell = static_cast<const Cell*>(g_object_get_data(G_OBJECT(area), cellKey));
  if (cell == nullptr) return;
  const RGBA& c = cell->color;
  if (c[3] < 1) drawChecks(cairo, width, height);
  cairo_set_source_rgba(cairo, c[0], c[1], c[2], c[3]);
  cairo_paint(cairo);
  const double text = cell->darkText ? 0.0 : 1.0;
  cairo_set_source_rgba(cairo, text, text, text, 0.9);
  auto* widget = GTK_WIDGET(area);
  drawText(widget, cairo, cell->label, height - 2 * textMargin - 30, width, true);
  drawText(widget, cairo, cell->value, height - textMargin - 17, width, false);
}

void ColorGridView::copy(std::size_t index) {
  if (index >= grid_.count) return;
  const Cell cell = grid_.cell(index);
  // The primary selection too: on X11 a middle click pastes it, and it is
  // what `xclip -o` reads by default.
  gdk_clipboard_set_text(gtk_widget_get_clipboard(cells_), cell.value.c_str());
  gdk_clipboard_set_text(gtk_widget_get_primary_clipboard(cells_), cell.value.c_str());
  const std::string notice = "Copied " + cell.value;
  gtk_label_set_text(GTK_LABEL(notice_), notice.c_str());
  gtk_widget_set_visible(notice_, TRUE);
  if (noticeTimer_ != 0) g_source_remove(noticeTimer_);
  noticeTimer_ = g_timeout_add(
      noticeMilliseconds,
      +[](gpointer self) {
        auto* view = static_cast<ColorGridView*>(self);
        gtk_widget_set_visible(view->notice_, FALSE);
        view->noticeTimer_ = 0;
        return G_SOURCE_REMOVE;
      },
      this);
}

}  // namespace vantel::platform::extension::window
