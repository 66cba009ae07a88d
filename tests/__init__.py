"""The project's Python tests, imported as packages from the repository's root (python3 -m tests.e2e.scene_test)."""
