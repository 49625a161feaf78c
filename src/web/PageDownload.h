#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace worm {

// An output stream into the page's download of exported maps: what is
// written joins the download at each flush.
class PageDownload final : public std::streambuf {
public:
    std::ostream& stream() { return stream_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    std::string pending_;
    std::ostream stream_{this};
};

}  // namespace worm
