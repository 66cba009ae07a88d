"""The end-to-end harness: a real program on a virtual screen, driven the way a person at the mouse would.

It knows nothing of the game; the game's own places and pictures are in
tests/e2e/board.py. One job a module:

  checks          what a failed check and a failed rig are
  waiting         polling until something holds, with the default timeout
  geometry        boxes on the screen
  image           a screenshot: its pixels, what lies where, how two differ
  ppm, png        reading the screenshots the tools give, writing the PNG files kept of them
  picture         a picture file scaled to its size on the screen, and whether it is drawn somewhere
  processes       tools run to their end; a process group ended whole
  program         one launched program with its log
  x_server        starting an X server on a display it picks; a window's picture
  xvfb            the default screen: an Xvfb of the size a case asks for
  x_input         the pointer and keyboard of an X server, through xdotool
  x_windows       what the X windows are called, where they stand, how they are stacked
  desktop         window managers and their panels on a screen
  wayland_screen  Wayland compositors (mutter, sway) as screens
  touch_screen    Xorg with a touch screen as a screen
  sound_server    a PulseAudio server of a case's own
  user_account    an ordinary account and the session its login gives it
  session         a screen with programs on it, a pointer, a keyboard and a camera
  report          many named checks, one PASS or FAIL line each
  cases           one named case of a script run from the command line

Its own tests: process_group_test, image_files_test (CTest's e2e_harness_*).

Run from the repository's root as a package (python3 -m tests.e2e.scene_test ...);
needs Xvfb, xdotool and ImageMagick on the PATH (tools/install-deps.sh).
"""
