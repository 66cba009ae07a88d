"""Checks of the Windows program and its two packages: the .exe as a file, and the game under Wine."""
