#pragma once

#include <QColor>
#include <cstdint>
#include <string>

#include "platform/Shape.h"

// What the window tests share: colours by name, for readable failures, and
// how long they wait for the window.
namespace worm::testing {

inline std::string Name(const QColor& c) { return c.name().toStdString(); }
inline std::string Name(uint32_t c) { return Name(QColor(RedOf(c), GreenOf(c), BlueOf(c))); }

// Generous: the machines are shared.
constexpr int Patience = 10000;

}  // namespace worm::testing
