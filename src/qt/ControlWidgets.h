#pragma once

#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "platform/Controls.h"

namespace worm {

// The largest font, up to the button's own, whose caption fits the space the
// style leaves for it: a small button must not clip its caption.
QFont FittingFont(const QPushButton& button, const QString& caption);

// The real box for Text1, hidden, holding the text the game set. What the
// player types stays in it, and the game reads it from there.
std::unique_ptr<QPlainTextEdit> MakeTextBox(QWidget& parent, const TextBox& model);

// The game's button shown as its widget is. One that takes no keys never
// takes the focus, so no key clicks it (a focused push button takes Space as
// a click); the mouse still does.
void MirrorButton(QPushButton& button, const PushButton& model);

}  // namespace worm
