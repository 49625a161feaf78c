#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPlainTextEdit>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "platform/Window.h"
#include "qt/FormWidget.h"
#include "qt/FrameFitting.h"
#include "qt/KeyPreview.h"
#include "qt/OneSize.h"
#include "qt/Sight.h"
#include "qt/TickAlarm.h"

namespace worm {

// The game's window on Qt 6: what the game asks of its window, and the
// window's events passed to the game's handlers.
class QtWindow final : public QObject, public Window {
    Q_OBJECT

public:
    QtWindow();
    ~QtWindow() override;

    void attach(const Scene& scene, FormEvents& handlers) override;
    void setCaption(const std::string& caption) override;
    std::string caption() const override;
    int clientWidth() const override;
    int clientHeight() const override;
    void setClientSize(int width, int height) override;
    void setMinimumClientSize(int width, int height) override;
    void setOuterHeight(int twips) override;
    void setOuterWidth(int twips) override;
    void show() override;
    void close() override;
    bool closed() const override { return closed_; }
    void handlePendingEvents(double maxWait) override;
    void messageBox(const std::string& prompt) override;
    void invalidate(const Box& area) override;
    void controlChanged(const PushButton& button, ControlProperty what) override;
    void controlChanged(const TextBox& box, ControlProperty what) override;
    void controlChanged(const Timer& timer, ControlProperty what) override;
    std::optional<std::string> editedText(const TextBox& box) const override;

    FormWidget& widget() { return *widget_; }
    // The text box, made now if it does not exist yet.
    QPlainTextEdit& textBox();
    const Scene& scene() const { return scene_; }
    FormEvents* handlers() const { return handlers_; }
    void markClosed();
    // Whether the player cannot see the window: keys and presses then are not
    // the player's answer to the game (a shaded window keeps the focus).
    bool outOfSight() const { return sight_.outOfSight(); }
    // Tells the game its window's size may have changed (a resize, a
    // minimise, out of sight), while it listens.
    void sizeChanged();
    // Sizes the client again when the decorations round it have changed.
    void followFrame();
    // Whether the tick's timer is armed, and the ticks it has delivered: what
    // shows that a paused or closed game does not tick, without waiting.
    bool ticking() const { return alarm_.armed(); }
    long ticksDelivered() const { return ticksDelivered_; }

private:
    void tick();
    bool minimized() const;
    QRect crashArea() const;

    std::unique_ptr<FormWidget> widget_;
    OneSize oneSize_;
    FrameFitting fitting_;
    KeyPreview keyPreview_;
    Sight sight_;
    QMessageBox* box_ = nullptr;  // the game-over box while it is up
    TickAlarm alarm_;
    QTimer wake_;  // ends a frame's wait for events
    Scene scene_;
    FormEvents* handlers_ = nullptr;
    bool closed_ = false;
    long ticksDelivered_ = 0;
};

}  // namespace worm
