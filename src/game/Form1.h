#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/GameOptions.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Random.h"
#include "platform/ShapeArray.h"
#include "platform/Window.h"
#include "rules/LevelMaps.h"
#include "rules/Module1.h"

namespace worm {

constexpr uint32_t HeadColour = Rgb(0, 128, 128);
constexpr uint32_t BodyColour = Rgb(0, 192, 192);
constexpr uint32_t FoodStartColour = Rgb(192, 64, 0);
constexpr uint32_t WallColour = Rgb(0, 128, 0);

// The game's one window: its controls and shapes, and every handler and
// procedure of the game, one file per handler group: Form1.cpp (start-up and
// resize), Tick.cpp, Food.cpp, WormDrawing.cpp, LevelLoader.cpp, Steering.cpp
// and Editor.cpp. The handlers keep the order of the game's steps; what a step
// computes, a function in rules/ computes.
class Form1 final : public FormEvents {
public:
    Form1(Window& window, Clock& clock, Random& random, GameOptions options = {});
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // Handlers of the window's events.
    void Form_Load();
    void Form_Resize() override;
    void Form_KeyDown(int16_t KeyCode, int16_t Shift) override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float x, float Y) override;
    void Form_MouseUp(int16_t Button, int16_t Shift, float x, float Y) override;
    void Command1_Click() override;
    void Timer1_Timer() override;

    // Procedures the handlers call; tests call them too, to set a scene.
    void Draw_Worm1();
    void Draw_Fud1();
    void Contur_Load();

    Module1 state;

    ShapeArray Shape1;  // worm segments
    Shape Shape2;       // the food
    Shape Shape3;       // the field frame
    ShapeArray Shape4;  // walls
    PushButton Command1;
    TextBox Text1;
    Timer Timer1;

    const Window& window() const { return window_; }
    bool loading() const { return loading_; }

private:
    // Only the tick moves the tail's shape to the head.
    void Draw_Worm2();
    void Randomize();
    // The pause flag, and with it whether the timer's ticks would do anything.
    void SetPaused(int16_t paused);
    // One fly-in frame's pause: at least 0.1 s, handling events meanwhile.
    void FrameWait();
    bool EditorMode() const { return Command1.visible(); }
    // Start-up's last steps: the timer starts and the editor closes; started
    // with an option, the text box goes too.
    void StartTicking();
    // With the editor held open: the player starts the game.
    void LeaveEditor();

    Window& window_;
    Clock& clock_;
    Random& random_;
    const GameOptions options_;
    // The maps in play: the built-in ones or the player's.
    std::vector<LevelMap> maps_;
    // The player asked to start while the editor was held open.
    bool startAsked_ = false;
    // Sets a flag for as long as a scope runs.
    struct FlagUp {
        explicit FlagUp(bool& flag) : flag_(flag) { flag_ = true; }
        ~FlagUp() { flag_ = false; }
        FlagUp(const FlagUp&) = delete;
        FlagUp& operator=(const FlagUp&) = delete;
        bool& flag_;
    };
    bool ticking_ = false;
    bool loading_ = false;
};

}  // namespace worm
