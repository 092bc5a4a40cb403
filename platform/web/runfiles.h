#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class BWindow;

// The files a player and the page hand each other, in the bar below the
// main window: a file offered for download by a link, and a file dropped
// onto the page or picked with its button, handed to the application with
// what it has to say shown beside them.
namespace runfiles {

// Shows the picker and takes dropped files, reading the bytes of those of
// at most limit bytes.
void accept(std::size_t limit);
// The link downloads these bytes as a file of this name, in place of the
// file it offered before.
void offer(BWindow* window, const std::string& name, std::string_view bytes);

}
