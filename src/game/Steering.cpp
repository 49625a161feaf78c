#include "rules/Steering.h"

#include "game/Form1.h"
#include "keys/KeyCodes.h"
#include "rules/Numbers.h"

namespace worm {

void Form1::Form_KeyDown(int16_t KeyCode, int16_t /*Shift*/) {
    Module1& m = state;
    // Return starts the game the editor was held open for; after a load that
    // is still flying in, as soon as it has landed.
    if (KeyCode == Key::Enter && options_.edit && EditorMode() && !startAsked_) {
        startAsked_ = true;
        if (!loading_) LeaveEditor();
    }
    if (KeyCode == Key::Pause || KeyCode == Key::Space) {
        SetPaused(PauseToggled(m.Paused));
        return;
    }
    // Every other key resumes; Esc after closing the window.
    if (KeyCode == Key::Esc) window_.close();
    if (KeyCode >= Key::Left && KeyCode <= Key::Down) m.Direction = KeyCode;
    SetPaused(0);
}

// Steers toward the pointer, measured from the corner of the head shape's box.
void Form1::Form_MouseDown(int16_t /*Button*/, int16_t /*Shift*/, float x, float Y) {
    Module1& m = state;
    const int k = m.Segments.n() >= 1 ? m.Segments(0, 1) : 0;
    // While a level loads the head has no shape of its own; any direction
    // set now would be replaced by the new level's start direction anyway.
    if (k != 0 && Shape1.exists(k)) {
        const int16_t T = RoundToInt16(Shape1(k).top());
        const int16_t L = RoundToInt16(Shape1(k).left());
        m.Direction = DirectionToward(x - L, Y - T);
    }
    SetPaused(0);
}

}  // namespace worm
