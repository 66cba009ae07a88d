// Keeps an X protocol error from ending the game.
#pragma once

namespace platform {

// Replaces Xlib's default error handler, which ends the process with exit
// code 1, by one that reports the error on stderr and goes on. Harmless when
// no X display is used.
void keep_x11_errors_from_ending_the_program();

}  // namespace platform
