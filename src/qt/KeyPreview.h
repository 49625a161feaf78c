#pragma once

#include <QObject>

class QKeyEvent;

namespace worm {

class QtWindow;

// The application's event filter for the game's window: every key-down
// reaches the game once, through the window, before whichever control has
// the focus.
class KeyPreview final : public QObject {
public:
    explicit KeyPreview(QtWindow& owner);
    ~KeyPreview() override;
    KeyPreview(const KeyPreview&) = delete;
    KeyPreview& operator=(const KeyPreview&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether a key-down only repeats a key held down.
    bool IsRepeat(const QKeyEvent& press) const;

    QtWindow& owner_;
    // Whether repeats come as an X server sends them (see IsRepeat).
    const bool xRepeats_;
    // The last key let go, and when.
    struct Release {
        int key = 0;
        quint64 timestamp = 0;
    };
    Release lastRelease_;
};

}  // namespace worm
