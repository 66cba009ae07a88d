"""Checks of the Debian package for 64-bit ARM, its program run under qemu."""
