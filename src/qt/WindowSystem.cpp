#include "qt/WindowSystem.h"

#include <QGuiApplication>

namespace worm {

bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The platform plugin's names: "wayland", and "wayland-egl" and the like.
bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace worm
