#pragma once

#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>

namespace worm {

// The text box the export writes the map into. A paste, with Ctrl+V or on X11
// with the middle button from the selection, takes text and nothing else:
// Qt 6.4's own paste crashes on data without a format, which is what an empty
// clipboard or selection hands over.
//
// It holds at most MaxLength characters, a hundred maps and more: a paste of
// megabytes laid out as one line would stall the game for seconds and take
// hundreds of megabytes; a paste takes what fits.
class TextBoxEdit final : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr qsizetype MaxLength = 64 * 1024;

    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return source != nullptr && source->hasText();
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (!canInsertFromMimeData(source)) return;
        QMimeData fitting;
        fitting.setText(source->text().left(Room()));
        QPlainTextEdit::insertFromMimeData(&fitting);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Typing, too, stops at the bound; every other key still works.
        if (!event->text().isEmpty() && event->text().front().isPrint() && Room() <= 0) return;
        QPlainTextEdit::keyPressEvent(event);
    }

private:
    // How many more characters fit, the selection being replaced.
    qsizetype Room() const {
        const qsizetype kept = document()->characterCount() - 1 -
                               (textCursor().selectionEnd() - textCursor().selectionStart());
        return MaxLength - kept;
    }
};

}  // namespace worm
