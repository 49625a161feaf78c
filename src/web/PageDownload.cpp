/*
 * Collects stream output in a string and passes it to the page's export at each flush, then
 * empties it.
 */
#include "web/PageDownload.h"

#include "web/Page.h"

namespace worm {

PageDownload::int_type PageDownload::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) pending_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
}

std::streamsize PageDownload::xsputn(const char* s, std::streamsize n) {
    pending_.append(s, static_cast<size_t>(n));
    return n;
}

int PageDownload::sync() {
    // A flush with nothing written exports nothing.
    if (!pending_.empty()) worm_page_export(pending_.c_str());
    pending_.clear();
    return 0;
}

}  // namespace worm
