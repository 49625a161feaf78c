#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>

namespace worm {

class QtWindow;

// The top-level widget: paints the scene's shapes and passes the window's
// own events on.
class FormWidget final : public QWidget {
    Q_OBJECT

public:
    explicit FormWidget(QtWindow& owner);

    QPushButton command1;
    std::unique_ptr<QPlainTextEdit> text1;  // made on first use

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QtWindow& owner_;
};

}  // namespace worm
