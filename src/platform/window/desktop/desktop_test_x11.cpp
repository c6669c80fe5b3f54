// What a person's window manager does when the person drags or resizes a window (X11).
#include <gtk/gtk.h>

#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

namespace dara::window::desktop {

bool drag_and_resize(GtkWidget* win, int x_pos, int y_pos, int width, int height) {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gtk_widget_get_display(win);
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(win));
  if (!GDK_IS_X11_DISPLAY(display) || !surface) return false;
  Display* x = gdk_x11_display_get_xdisplay(display);
  XMoveResizeWindow(x, gdk_x11_surface_get_xid(surface), x_pos, y_pos, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XSync(x, False);
  return true;
#else
  return false;
#endif
}

}  // namespace dara::window::desktop
