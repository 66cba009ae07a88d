"""Reads what the Windows loader must find before a PE32+ program runs: its import table.

Each DLL the program names, and each function it takes from it by name or
by number (ordinal); the headers are pe_file's. Functions looked up at run
time (GetProcAddress) appear in no table and are not read. Standard library
only.
"""

import struct

from tests.windows.pe_file import PeFile

_DESCRIPTOR_BYTES = 20  # IMAGE_IMPORT_DESCRIPTOR
_THUNK_BYTES = 8  # one entry of a PE32+ lookup table
_BY_ORDINAL = 1 << 63


def imports(pe):
    """[(dll, function)] of a PeFile in the table's order; a function taken by number is "#<ordinal>"."""
    at = pe.directory(PeFile.IMPORT_DIRECTORY)
    if at is None:
        return []
    found = []
    # The descriptors end with one of zeros.
    while any(pe.data[at:at + _DESCRIPTOR_BYTES]):
        lookup_rva, _, _, name_rva, address_rva = struct.unpack_from("<IIIII", pe.data, at)
        dll = pe.ascii_at(name_rva)
        # The lookup table stays as the linker wrote it; without one the
        # address table, which the loader overwrites, holds the same until then.
        thunk = pe.offset(lookup_rva or address_rva)
        while entry := struct.unpack_from("<Q", pe.data, thunk)[0]:
            # A name entry points at a 2-byte hint followed by the name.
            found.append((dll, f"#{entry & 0xFFFF}" if entry & _BY_ORDINAL else pe.ascii_at(entry + 2)))
            thunk += _THUNK_BYTES
        at += _DESCRIPTOR_BYTES
    return found
