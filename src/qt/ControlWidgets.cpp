#include "qt/ControlWidgets.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>

#include "qt/Painting.h"
#include "qt/TextBoxEdit.h"

namespace worm {

QFont FittingFont(const QPushButton& button, const QString& caption) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = caption;
    // A little air between the caption and the bevel.
    constexpr int Air = 4;
    const int room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width() -
        Air;
    QFont font = QApplication::font(&button);
    constexpr double Smallest = 5;
    while (font.pointSizeF() > Smallest && QFontMetrics(font).horizontalAdvance(caption) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

std::unique_ptr<QPlainTextEdit> MakeTextBox(QWidget& parent, const TextBox& model) {
    auto box = std::make_unique<TextBoxEdit>(&parent);
    box->hide();
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selection stays marked when the box loses the focus.
    QPalette palette = box->palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    box->setPalette(palette);
    box->setGeometry(Snapped(model.box()));
    box->setPlainText(QString::fromStdString(model.textSet()));
    return box;
}

void MirrorButton(QPushButton& button, const PushButton& model) {
    const QRect g = Snapped(model.box());
    const QString caption = QString::fromStdString(model.caption());
    if (button.geometry() != g || button.text() != caption) {
        button.setGeometry(g);
        button.setText(caption);
        button.setFont(FittingFont(button, caption));
    }
    // A push button's own policy, Qt's default, where keys may reach it.
    button.setFocusPolicy(model.takesKeys() ? Qt::StrongFocus : Qt::NoFocus);
    // Qt keeps an inactive window's focus on a button it hides, or that gives
    // up the focus, and the first Space of the game would click it: the focus
    // goes to the form.
    QWidget* form = button.window();
    if ((!model.visible() || !model.takesKeys()) && form->focusWidget() == &button)
        form->setFocus();
    button.setVisible(model.visible());
}

}  // namespace worm

// The meta-object code here rather than in a file of its own, which would
// parse the Qt Widgets headers once more.
#include "moc_TextBoxEdit.cpp"
