#pragma once

// Which of the zem windows open now on this user's desktop is this one's: 0
// for the first, 1 for the second, and so on. Each running zem holds a lock
// on a slot file of its own in the user's runtime folder for as long as it
// runs, and takes the first slot nobody holds; a slot is free again when its
// holder ends, however it ends. 0 when there is no such folder.
int instanceslot();
