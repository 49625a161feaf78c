#include <emscripten.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/Form1.h"
#include "game/LevelFile.h"
#include "platform/MixingRandom.h"
#include "platform/SystemClock.h"
#include "web/PageDownload.h"
#include "web/WebWindow.h"

namespace {

// The game in play and its window, for the page's test hook.
const worm::Form1* playing = nullptr;
const worm::WebWindow* page = nullptr;

const char* Flag(bool b) { return b ? "true" : "false"; }

}  // namespace

// window.wormState(): what the game and the page stand at, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* worm_state() {
    static std::string json;
    if (playing == nullptr || page == nullptr) return "null";
    const worm::Module1& m = playing->state;
    const bool hasHead = m.Segments.n() >= 1;
    json = "{\"painted\":" + std::to_string(page->painted()) +
           ",\"beats\":" + std::to_string(page->ticksDelivered()) +
           ",\"head\":{\"row\":" + std::to_string(hasHead ? m.Segments(1, 1) : 0) +
           ",\"col\":" + std::to_string(hasHead ? m.Segments(2, 1) : 0) +
           "},\"paused\":" + Flag(m.Paused != 0) + ",\"over\":" + Flag(page->boxOpen()) +
           ",\"bonus\":" + std::to_string(m.Bonus) + ",\"level\":" + std::to_string(m.LevelIndex) +
           ",\"editor\":" + Flag(playing->Command1.visible()) +
           ",\"hidden\":" + Flag(page->outOfSight()) + "}";
    return json.c_str();
}

int main() {
    worm::WebWindow window(static_cast<int>(worm::LevelFileLimit));
    page = &window;
    worm::SystemClock clock;
    worm::MixingRandom random(std::random_device{}());

    // ?edit holds the editor open, as --edit does; its exports go into the
    // page's download, one line a map, as --edit prints them.
    worm::GameOptions options;
    worm::PageDownload download;
    options.edit = worm::WebWindow::EditorAsked();
    if (options.edit) options.exports = &download.stream();

    // A level file opened in the page is read as --levels reads one. A good
    // one ends the game in play and starts one on its maps; a refusal is
    // said with the desktop's line, and the game goes on.
    std::optional<std::vector<std::string>> nextMaps;
    window.onFileOpened([&](std::string_view bytes, std::string_view name) {
        worm::LevelFile file = worm::CheckLevelFile(bytes, name);
        if (!file.error.empty()) {
            worm::WebWindow::ShowMessage("worm-arcade: " + file.error);
            return;
        }
        worm::WebWindow::ShowMessage("");
        nextMaps = std::move(file.maps);
        window.close();
    });

    // The desktop program ends when its window closes (Esc, the game-over
    // box's OK); a page cannot close itself, and starts the game afresh.
    for (;;) {
        if (nextMaps) options.levels = *std::exchange(nextMaps, std::nullopt);
        window.reopen();
        worm::Form1 form(window, clock, random, options);
        playing = &form;
        form.Form_Load();
        window.run();
        playing = nullptr;
    }
}
