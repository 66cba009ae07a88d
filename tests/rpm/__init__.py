"""Checks of the RPM, installed into a scratch root."""
