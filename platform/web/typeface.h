#pragma once

#include "platform/text.h"
#include "platform/types.h"

#include <memory>
#include <span>
#include <string>

struct stbtt_fontinfo;

// One face from its font file's bytes, measured and drawn at any pixel size:
// the browser's text, with no font library of the system beneath it. The
// face reads the bytes where they are, which must last as long as it does.
class typeface final {
public:
    // Nothing usable when the bytes hold no font.
    explicit typeface(std::span<const unsigned char> file);
    ~typeface();
    typeface(typeface&&) noexcept;
    typeface& operator=(typeface&&) noexcept;

    bool usable() const { return m_info != nullptr; }
    // The text's width in whole pixels: the sum of its rounded advances and kerning.
    int32 measure(const std::string& text, float size) const;
    // The text's coverage, one line high, its baseline ascent rows down.
    glyphrun render(const std::string& text, float size) const;

private:
    struct layout;
    layout place(const std::string& text, float size) const;

    std::unique_ptr<stbtt_fontinfo> m_info;
};
