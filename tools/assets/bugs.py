"""The one table of the bugs and their petals, assets/src/bugs.toml, as read.

BUGS lists a dict for each bug in the order of its number, with the keys the
table's comment explains.
"""

import os
import tomllib

TABLE = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "src", "bugs.toml")

with open(TABLE, "rb") as f:
    BUGS = tomllib.load(f)["bug"]
