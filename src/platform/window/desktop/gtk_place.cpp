// Where a desktop window stands. GTK 4 neither places a toplevel nor tells where it is; on X11 the
// window system does both. Kept apart, since Xlib's macros (None, Bool, Status) clash with the
// runtime's names.
#include "platform/window/desktop/gtk_backend.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

namespace dara::window::desktop {

Geometry on_screen(GtkWidget* win) {
  Geometry g{0, 0, gtk_widget_get_width(win), gtk_widget_get_height(win)};
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gtk_widget_get_display(win);
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(win));
  if (GDK_IS_X11_DISPLAY(display) && surface) {
    Display* x = gdk_x11_display_get_xdisplay(display);
    ::Window child = 0;
    XTranslateCoordinates(x, gdk_x11_surface_get_xid(surface), DefaultRootWindow(x), 0, 0, &g.x, &g.y, &child);
  }
#endif
  return g;
}

void move_to(GtkWidget* win, int x_pos, int y_pos) {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gtk_widget_get_display(win);
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(win));
  if (GDK_IS_X11_DISPLAY(display) && surface) {
    Display* x = gdk_x11_display_get_xdisplay(display);
    XMoveWindow(x, gdk_x11_surface_get_xid(surface), x_pos, y_pos);
    XSync(x, False);
  }
#else
  static_cast<void>(win);
  static_cast<void>(x_pos);
  static_cast<void>(y_pos);
#endif
}

void resize_to(GtkWidget* win, int width, int height) {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gtk_widget_get_display(win);
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(win));
  if (GDK_IS_X11_DISPLAY(display) && surface) {
    Display* x = gdk_x11_display_get_xdisplay(display);
    XResizeWindow(x, gdk_x11_surface_get_xid(surface), static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(x, False);
  }
#else
  static_cast<void>(win);
  static_cast<void>(width);
  static_cast<void>(height);
#endif
}

}  // namespace dara::window::desktop
