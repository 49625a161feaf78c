#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Shape.h"

namespace worm {

// An indexed family of shapes. Element 0 is the template: never shown, never
// destroyed. Elements 1 and up exist only between create(k) and destroy(k).
class ShapeArray {
public:
    explicit ShapeArray(Shape templ) : template_(templ) {}

    Shape& operator()(int k) { return k == 0 ? template_ : *copies_.at(index(k)); }
    const Shape& operator()(int k) const { return k == 0 ? template_ : *copies_.at(index(k)); }

    bool exists(int k) const {
        return k == 0 || (k > 0 && index(k) < copies_.size() && copies_[index(k)] != nullptr);
    }

    // A hidden copy of the template as it stands now.
    Shape& create(int k) {
        if (index(k) >= copies_.size()) copies_.resize(index(k) + 1);
        destroy(k);
        copies_[index(k)] = std::make_unique<Shape>(template_.hiddenCopy());
        return *copies_[index(k)];
    }

    // Removes element k from the window; a number without a copy is left alone.
    void destroy(int k) {
        if (k <= 0 || !exists(k)) return;
        copies_[index(k)]->setVisible(false);
        copies_[index(k)].reset();
        if (onTop_ == k) onTop_ = 0;
    }

    // Element k is drawn above its siblings from now on.
    void raise(int k) {
        if (onTop_ == k || !exists(k)) return;
        onTop_ = k;
        (*this)(k).redraw();
    }

    int count() const {
        int n = 0;
        for (const auto& c : copies_) n += c != nullptr;
        return n;
    }

    // Visits the copies in drawing order, bottom first, all but the raised one.
    template <typename Visit>
    void forEachCopy(Visit visit) const {
        for (size_t i = 0; i < copies_.size(); ++i)
            if (copies_[i] != nullptr && static_cast<int>(i) + 1 != onTop_) visit(*copies_[i]);
    }

    // The copy raised last, or none; the window draws it in a layer of its own.
    const Shape* raised() const { return onTop_ > 0 ? copies_[index(onTop_)].get() : nullptr; }

private:
    static size_t index(int k) { return static_cast<size_t>(k - 1); }

    Shape template_;
    std::vector<std::unique_ptr<Shape>> copies_;  // copies_[k - 1] is element k
    int onTop_ = 0;
};

}  // namespace worm
