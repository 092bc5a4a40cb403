#pragma once

#include "app/commandline.h"

// zem --share FILE: prints the link that carries the run recorded in FILE,
// from the page's address --page-address or the settings' page line gives;
// nothing is sent anywhere. Gives the status to exit with: 0 once the link is
// on standard output, 2 for a run that cannot be read, no page's address or a
// run too long for a link, each said in one line, 1 when standard output
// cannot be written.
int sharerun(const commandline& line);
