"""Reads the headers of a PE32+ file, as the Windows loader does first.

Only as much of the format as the checks need: the signatures, the data
directories (where the import table and the resources are) and the section
table, to turn the addresses they give into places in the file. What lies
inside a directory is read by pe_resources and pe_imports. Standard library
only.
"""

import struct


class PeFormatError(ValueError):
    """The bytes are not the PE32+ file the reader expects."""


def u16(data, at):
    return struct.unpack_from("<H", data, at)[0]


def u32(data, at):
    return struct.unpack_from("<I", data, at)[0]


class PeFile:
    # Indexes of the optional header's data directories.
    IMPORT_DIRECTORY = 1
    RESOURCE_DIRECTORY = 2

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeFormatError("no MZ header")
        pe = u32(data, 0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeFormatError("no PE signature")
        sections = u16(data, pe + 6)
        optional = pe + 24
        optional_size = u16(data, pe + 20)
        if u16(data, optional) != 0x20B:
            raise PeFormatError("not a PE32+ optional header")
        self._directories = optional + 112
        self._directory_count = u32(data, optional + 108)
        table = optional + optional_size
        # (virtual size, virtual address, file size, file offset) of each section
        self._sections = [struct.unpack_from("<IIII", data, table + 40 * i + 8) for i in range(sections)]

    def offset(self, rva):
        """Where in the file the byte the loader maps at `rva` lies."""
        for size, address, raw_size, raw_offset in self._sections:
            if address <= rva < address + max(size, raw_size):
                return raw_offset + rva - address
        raise PeFormatError(f"address 0x{rva:x} lies in no section")

    def directory(self, index):
        """The file offset of data directory `index`, or None when the file has none."""
        if self._directory_count <= index:
            return None
        rva, size = struct.unpack_from("<II", self.data, self._directories + 8 * index)
        return self.offset(rva) if size else None

    def ascii_at(self, rva):
        """The zero-terminated ASCII string the loader maps at `rva`."""
        at = self.offset(rva)
        end = self.data.index(b"\0", at)
        return self.data[at:end].decode("ascii")
