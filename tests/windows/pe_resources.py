"""Reads what the Windows loader and Explorer read from a PE32+ file: its resources.

Only as much of the format as the checks need: the three-level resource tree
(type, name, language) and the version block's nested records; the headers
are pe_file's. Standard library only.
"""

import struct

from tests.windows.pe_file import PeFile, PeFormatError, u16

RT_ICON = 3
RT_RCDATA = 10
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24


def resources(pe):
    """{(type, name): bytes} of a PeFile, the first language of each; ids are ints, names upper-case strings."""
    base = pe.directory(PeFile.RESOURCE_DIRECTORY)
    if base is None:
        return {}
    found = {}
    for type_key, type_dir in _entries(pe.data, base, base):
        for name_key, name_dir in _entries(pe.data, base, type_dir):
            _, leaf = next(iter(_entries(pe.data, base, name_dir)))
            data_rva, data_size = struct.unpack_from("<II", pe.data, leaf)
            at = pe.offset(data_rva)
            found[(type_key, name_key)] = bytes(pe.data[at:at + data_size])
    return found


def _entries(data, base, directory):
    named, numbered = struct.unpack_from("<HH", data, directory + 12)
    for i in range(named + numbered):
        key, target = struct.unpack_from("<II", data, directory + 16 + 8 * i)
        if key & 0x80000000:
            at = base + (key & 0x7FFFFFFF)
            length = u16(data, at)
            key = data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
        yield key, base + (target & 0x7FFFFFFF)


class VersionNode:
    """One record of a version block: a key, a value and the records inside it."""

    def __init__(self, key, value, is_text, children):
        self.key = key
        self.value = value
        self.is_text = is_text
        self.children = children

    def child(self, key):
        for node in self.children:
            if node.key == key:
                return node
        raise PeFormatError(f"no \"{key}\" in \"{self.key}\"")

    def text(self):
        return self.value.decode("utf-16-le").rstrip("\0")


def _align4(at):
    return (at + 3) & ~3


def parse_version(data, at=0):
    """The VS_VERSIONINFO tree starting at `at`."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = _align4(key_end + 2)
    # A text value counts its length in UTF-16 units, any other in bytes.
    value_bytes = value_length * 2 if value_type == 1 else value_length
    value = data[value_at:value_at + value_bytes]
    children = []
    child = _align4(value_at + value_bytes)
    while child < end:
        node = parse_version(data, child)
        children.append(node)
        child = _align4(child + u16(data, child))
    return VersionNode(key, value, value_type == 1, children)


def fixed_file_info(root):
    """VS_FIXEDFILEINFO as a dict of its fields."""
    names = ("signature", "struc_version", "file_version_ms", "file_version_ls", "product_version_ms",
             "product_version_ls", "file_flags_mask", "file_flags", "file_os", "file_type", "file_subtype",
             "file_date_ms", "file_date_ls")
    if len(root.value) < 4 * len(names):
        raise PeFormatError("the version block has no fixed part")
    return dict(zip(names, struct.unpack_from("<13I", root.value)))


def rename_resource(data, name, new_name):
    """A copy of the file whose resource `name` is called `new_name` instead (same length, same sort place).

    Makes a program that lacks one of its resources without building one.
    """
    if len(new_name) != len(name):
        raise ValueError("a resource can only be renamed to a name of the same length")
    counted = struct.pack("<H", len(name)) + name.encode("utf-16-le")
    if data.count(counted) != 1:
        raise PeFormatError(f"the name {name} is not in the resource directory exactly once")
    return data.replace(counted, struct.pack("<H", len(new_name)) + new_name.encode("utf-16-le"))
