#pragma once

// zem's pixels reach the screen as 32-bit colours that SDL converts to the
// display's own: it takes a display whose pixels give their colours
// directly in 15, 16, 24 or 32 bits. One of fewer bits, one that looks its
// colours up in a palette (8 bits) and one whose pixels SDL has no format
// for (30 bits) would show one flat colour or nothing. Once the display is open: such a display ends the program
// with status 2 and one line that names its colour depth and the ones zem
// needs.
void refuseundrawable();
