"""Reads what the Windows loader and Explorer read from a PE32+ file: its resources.

Only as much of the format as the checks need: the section table, to find
the resource directory, the three-level resource tree (type, name, language)
and the version block's nested records. Standard library only.
"""

import struct

RT_ICON = 3
RT_RCDATA = 10
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24

_RESOURCE_DIRECTORY = 2


class PeFormatError(ValueError):
    """The bytes are not the PE32+ file the reader expects."""


def _u16(data, at):
    return struct.unpack_from("<H", data, at)[0]


def _u32(data, at):
    return struct.unpack_from("<I", data, at)[0]


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeFormatError("no MZ header")
        pe = _u32(data, 0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeFormatError("no PE signature")
        sections = _u16(data, pe + 6)
        optional = pe + 24
        optional_size = _u16(data, pe + 20)
        if _u16(data, optional) != 0x20B:
            raise PeFormatError("not a PE32+ optional header")
        self._directories = optional + 112
        self._directory_count = _u32(data, optional + 108)
        table = optional + optional_size
        # (virtual size, virtual address, file size, file offset) of each section
        self._sections = [struct.unpack_from("<IIII", data, table + 40 * i + 8) for i in range(sections)]

    def _offset(self, rva):
        for size, address, raw_size, raw_offset in self._sections:
            if address <= rva < address + max(size, raw_size):
                return raw_offset + rva - address
        raise PeFormatError(f"address 0x{rva:x} lies in no section")

    def resources(self):
        """{(type, name): bytes} for the first language of each; ids are ints, names upper-case strings."""
        if self._directory_count <= _RESOURCE_DIRECTORY:
            return {}
        rva, size = struct.unpack_from("<II", self.data, self._directories + 8 * _RESOURCE_DIRECTORY)
        if size == 0:
            return {}
        base = self._offset(rva)
        found = {}
        for type_key, type_dir in self._entries(base, base):
            for name_key, name_dir in self._entries(base, type_dir):
                _, leaf = next(iter(self._entries(base, name_dir)))
                data_rva, data_size = struct.unpack_from("<II", self.data, leaf)
                at = self._offset(data_rva)
                found[(type_key, name_key)] = bytes(self.data[at:at + data_size])
        return found

    def _entries(self, base, directory):
        named, numbered = struct.unpack_from("<HH", self.data, directory + 12)
        for i in range(named + numbered):
            key, target = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
            if key & 0x80000000:
                at = base + (key & 0x7FFFFFFF)
                length = _u16(self.data, at)
                key = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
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
        child = _align4(child + _u16(data, child))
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
