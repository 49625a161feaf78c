#pragma once

#include <QMimeData>
#include <QPlainTextEdit>

namespace worm {

// The text box the export writes the map into. A paste, with Ctrl+V or on X11
// with the middle button from the selection, takes text and nothing else:
// Qt 6.4's own paste crashes on data without a format, which is what an empty
// clipboard or selection hands over.
class TextBoxEdit final : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return source != nullptr && source->hasText();
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (canInsertFromMimeData(source)) QPlainTextEdit::insertFromMimeData(source);
    }
};

}  // namespace worm
