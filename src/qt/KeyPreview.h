#pragma once

#include <QObject>

namespace worm {

class QtWindow;

// The application's event filter for the game's window: every key-down
// reaches the game once, through the window, before whichever control has
// the focus; while the game-over box is up the form takes no input.
class KeyPreview final : public QObject {
public:
    explicit KeyPreview(QtWindow& owner);
    ~KeyPreview() override;
    KeyPreview(const KeyPreview&) = delete;
    KeyPreview& operator=(const KeyPreview&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QtWindow& owner_;
};

}  // namespace worm
