"""The check of a package's Depends against the packages both families ship: what it lets through and what not."""

import tomllib
import unittest

from tests.deb.deb_test import SHARED_PACKAGES, check_depends_shipped_by_every_family
from tests.harness.checks import CheckFailed

TABLE = tomllib.loads(SHARED_PACKAGES.read_text())


class DependsCheck(unittest.TestCase):
    def test_cases(self):
        cases = [
            # The package as built: every name shared, no version newer than Debian 12's.
            ("libc6 (>= 2.34), libgcc-s1 (>= 3.0), libsdl2-2.0-0 (>= 2.26.0), libspng0 (>= 0.7.3), "
             "libstdc++6 (>= 12), libx11-6, libxrandr2 (>= 2:1.5.0)", None),
            # Debian's own JPEG package, which Ubuntu does not have.
            ("libc6 (>= 2.34), libjpeg62-turbo (>= 1.3.1)", "libjpeg62-turbo"),
            # Newer than Debian 12 ships.
            ("libsdl2-2.0-0 (>= 2.30.0)", "debian-12"),
            # Newer than Ubuntu 24.04 ships, though Debian 13 has it.
            ("libspng0 (>= 0.7.4-2)", "ubuntu-24.04"),
            # An epoch counts: 1.5.4 without it is older than 2:1.5.2.
            ("libxrandr2 (>= 1.5.4)", None),
            ("libxrandr2 (>= 2:1.5.3)", "debian-12"),
            # Alternatives and other relations are not read, so not let through.
            ("libsdl2-2.0-0 | libsdl3-0", "understood"),
            ("libc6 (<< 3)", "understood"),
        ]
        for depends, refused_for in cases:
            with self.subTest(depends=depends):
                if refused_for is None:
                    check_depends_shipped_by_every_family(depends, TABLE)
                else:
                    with self.assertRaises(CheckFailed) as refused:
                        check_depends_shipped_by_every_family(depends, TABLE)
                    self.assertIn(refused_for, str(refused.exception))


if __name__ == "__main__":
    unittest.main()
