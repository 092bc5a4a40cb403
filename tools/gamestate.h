#pragma once

#include <string>

class BBitmap;
class gameview;

// A picture's checksum as the state line gives it.
using picturesum = std::string (*)(const BBitmap& picture);

// The game's state after a pulse as one line of JSON, its line feed
// included: the fields the replay tool prints and the page's test hook
// gives, the two pictures by their checksums.
std::string gamestate(long pulse, const gameview& view, picturesum checksum);
