/*
 * Both faces are compile-time constants, so the pointers are valid before any constructor runs.
 */
#include "platform/font.h"

namespace {

constexpr BFont plainface(BFont::face::plain);
constexpr BFont boldface(BFont::face::bold);

}

const BFont* const be_plain_font = &plainface;
const BFont* const be_bold_font = &boldface;
