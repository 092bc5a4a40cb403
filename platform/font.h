#pragma once

// One of the system's two faces; the text rasteriser finds its file the
// first time text is drawn or measured.
class BFont final {
public:
    enum class face { plain, bold };
    explicit constexpr BFont(face f) : m_face(f) { }
    constexpr face style() const { return m_face; }

private:
    face m_face;
};

extern const BFont* const be_plain_font;
extern const BFont* const be_bold_font;
