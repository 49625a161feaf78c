#pragma once

#include <cstdint>
#include <string>

// The page's side of the shell (page.js): what the C++ side asks of the
// canvas, the controls, the box and the downloads. Sizes and positions of
// the canvas's drawing are in device pixels, of the controls in CSS pixels.
extern "C" {
void worm_page_open(int levelFileLimit);
int worm_page_edit();
int worm_page_hidden();
int worm_page_pending();
// Sleeps until an event comes or `ms` have passed; a negative `ms` has no limit.
void worm_page_wait(int ms);
int worm_page_take(double* numbers);
char* worm_page_taken_text(int which);
char* worm_page_taken_bytes(int* size);
double worm_page_ratio();
void worm_page_size(int width, int height, int deviceWidth, int deviceHeight);
void worm_page_show();
void worm_page_title(const char* text);
void worm_page_message(const char* text);
void worm_page_clip_begin();
void worm_page_clip_add(int x, int y, int w, int h);
void worm_page_clip_end(uint32_t face);
void worm_page_paint_end();
void worm_page_fill_rect(int x, int y, int w, int h, uint32_t rgb);
void worm_page_fill_figure(int kind, int x, int y, int w, int h, double radius, int ring,
                           uint32_t outline, uint32_t fill, int solid);
void worm_page_button(int x, int y, int w, int h, const char* caption, int visible, int takesKeys);
void worm_page_textbox(int x, int y, int w, int h, int visible);
void worm_page_textbox_set(const char* text);
char* worm_page_textbox_value();
void worm_page_box_open(const char* text);
void worm_page_box_close();
void worm_page_export(const char* text);
}

namespace worm {

// A string the page allocated, taken over and freed.
std::string TakePageString(char* text);

}  // namespace worm
