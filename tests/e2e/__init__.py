"""End-to-end cases of the Linux program, and what they know of the game: its places and pictures (board),
its windows (game_windows), a child at the keyboard and mouse (mashing)."""
