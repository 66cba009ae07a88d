// One game per user session on Windows. The first start holds a named
// mutex in the session's own namespace (Local\) for as long as it runs; the
// system releases it however the process ends, so nothing a crash leaves
// behind blocks a start. A later start in the same session finds the mutex
// taken, brings the running game's window forward and ends: it is the
// program the user has just started, so the system lets it hand over the
// foreground.
// Dependencies: kernel32, user32.
#pragma once

namespace platform {

// True when another game of this session runs. Otherwise the mutex is now
// this process's, held until it ends.
bool another_game_runs_in_this_session();

// Brings the running game forward: restored if minimised, and its window on
// top (the dialog, when one is up) given the keyboard. Waits up to two
// seconds for a game that is still starting to show its window; false when
// none showed.
bool bring_running_game_forward();

}  // namespace platform
