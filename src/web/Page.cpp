/*
 * Copies a page-allocated C string, then frees it; null yields an empty string.
 */
#include "web/Page.h"

#include <cstdlib>

namespace worm {

std::string TakePageString(char* text) {
    std::string taken = text != nullptr ? text : "";
    std::free(text);
    return taken;
}

}  // namespace worm
