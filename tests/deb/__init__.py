"""Checks of the Debian package, installed on this machine."""
