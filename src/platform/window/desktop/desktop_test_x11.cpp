// What a person's window manager does when the person drags or resizes a window (X11).
#include <gtk/gtk.h>

#include <string>

#ifdef GDK_WINDOWING_X11
#include <X11/extensions/XTest.h>
#include <gdk/x11/gdkx.h>
#endif

namespace dara::window::desktop {

// Asks the X server directly instead of going through GTK, so the new geometry reaches GTK from
// outside. False means the display is not X11 or the window has no surface yet; true means only
// that the request was sent. Width and height must be positive, as they are cast to unsigned.
bool drag_and_resize(GtkWidget* win, int x_pos, int y_pos, int width, int height) {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gtk_widget_get_display(win);
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(win));
  if (!GDK_IS_X11_DISPLAY(display) || !surface) return false;
  Display* x = gdk_x11_display_get_xdisplay(display);
  XMoveResizeWindow(x, gdk_x11_surface_get_xid(surface), x_pos, y_pos, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  // Waits until the server has handled the request; a window manager may still apply it later, and
  // GTK learns of it only when its main loop runs.
  XSync(x, False);
  return true;
#else
  return false;
#endif
}

// Sends real pointer events to the widget's middle, so whatever window is on top there receives
// them. Handlers run only once the main loop does.
bool click_at(GtkWidget* widget, int times) {
#ifdef GDK_WINDOWING_X11
  GtkNative* native = gtk_widget_get_native(widget);
  if (!native || !gtk_widget_get_mapped(widget)) return false;
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkSurface* surface = gtk_native_get_surface(native);
  if (!GDK_IS_X11_DISPLAY(display) || !surface) return false;
  graphene_point_t middle = GRAPHENE_POINT_INIT(static_cast<float>(gtk_widget_get_width(widget)) / 2,
                                                static_cast<float>(gtk_widget_get_height(widget)) / 2);
  graphene_point_t in_window;
  if (!gtk_widget_compute_point(widget, GTK_WIDGET(native), &middle, &in_window)) return false;
  double dx = 0, dy = 0;
  // The surface can start outside the window's own origin. A middle at x 140 with dx 12 is surface
  // x 152.
  gtk_native_get_surface_transform(native, &dx, &dy);
  Display* x = gdk_x11_display_get_xdisplay(display);
  ::Window child = 0;
  int root_x = 0, root_y = 0;
  XTranslateCoordinates(x, gdk_x11_surface_get_xid(surface), DefaultRootWindow(x), static_cast<int>(in_window.x + dx),
                        static_cast<int>(in_window.y + dy), &root_x, &root_y, &child);
  // Button events carry no position, so the pointer must move first.
  XTestFakeMotionEvent(x, -1, root_x, root_y, 0);
  for (int i = 0; i < times; ++i) {
    XTestFakeButtonEvent(x, 1, True, 0);
    XTestFakeButtonEvent(x, 1, False, 0);
  }
  XFlush(x);
  return true;
#else
  static_cast<void>(widget);
  static_cast<void>(times);
  return false;
#endif
}

}  // namespace dara::window::desktop

namespace dara::window::desktop {

// Gives "name.class" as the X server holds it, or an empty string without X11, a surface or the
// property.
std::string wm_class(GtkWidget* win) {
  std::string out;
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gtk_widget_get_display(win);
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(win));
  if (!GDK_IS_X11_DISPLAY(display) || !surface) return out;
  XClassHint hint{};
  if (XGetClassHint(gdk_x11_display_get_xdisplay(display), gdk_x11_surface_get_xid(surface), &hint)) {
    out = std::string(hint.res_name ? hint.res_name : "") + "." + (hint.res_class ? hint.res_class : "");
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
#else
  static_cast<void>(win);
#endif
  return out;
}

}  // namespace dara::window::desktop
