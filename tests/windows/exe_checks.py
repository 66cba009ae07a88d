"""Checks of the .exe file itself: what Windows sees before the program runs.

The headers come from mingw's objdump; the imports and the resources from
our own readers (pe_imports, pe_resources), so the imports can be held to a
reviewed list and the resources' bytes compared with the files in the
repository, not just listed.
"""

import re
import struct
import subprocess
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from tests.harness.checks import CheckFailed, HarnessError, check
from tests.windows import pe_imports
from tests.windows import pe_resources as pe
from tests.windows.pe_file import PeFile, PeFormatError

OBJDUMP = "x86_64-w64-mingw32-objdump"

# Every function the program may import, reviewed.
REVIEWED_IMPORTS = Path(__file__).resolve().with_name("reviewed_imports.txt")

# Windows releases, oldest first, as the reviewed list names them.
WINDOWS_RELEASES = ("XP", "Vista", "7", "8", "8.1", "10")
# What the manifest promises: the program runs on these.
PROMISED_RELEASES = WINDOWS_RELEASES[WINDOWS_RELEASES.index("Vista"):]
# The manifest's names for them (Windows 11 goes by 10's).
SUPPORTED_OS_IDS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10",
}

MANIFEST_NAMESPACES = {
    "v1": "urn:schemas-microsoft-com:asm.v1",
    "v3": "urn:schemas-microsoft-com:asm.v3",
    "compat": "urn:schemas-microsoft-com:compatibility.v1",
    "ws2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
    "ws2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
}
_COMMON_CONTROLS = "v1:dependency/v1:dependentAssembly/v1:assemblyIdentity"
_EXECUTION_LEVEL = "v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel"
_SETTINGS = "v3:application/v3:windowsSettings"
# (where, which attribute or None for the text, the value): what Windows reads from the manifest.
MANIFEST_FIELDS = (
    ("v1:assemblyIdentity", "name", "mirtalon"),
    ("v1:description", None, "Мирталон"),
    # Version 6 of the common controls: the task dialog of the error box.
    (_COMMON_CONTROLS, "name", "Microsoft.Windows.Common-Controls"),
    (_COMMON_CONTROLS, "version", "6.0.0.0"),
    (_COMMON_CONTROLS, "publicKeyToken", "6595b64144ccf1df"),
    (_EXECUTION_LEVEL, "level", "asInvoker"),
    (_EXECUTION_LEVEL, "uiAccess", "false"),
    (f"{_SETTINGS}/ws2005:dpiAware", None, "True"),
    (f"{_SETTINGS}/ws2016:longPathAware", None, "false"),
)

ICON_DIRECTORY_BYTES = 6 + 16  # ICONDIR and the one ICONDIRENTRY before the image in a .ico file


def objdump_headers(exe):
    try:
        done = subprocess.run([OBJDUMP, "-p", str(exe)], capture_output=True, text=True, timeout=60)
    except FileNotFoundError as error:
        raise HarnessError(f"{OBJDUMP} is not installed (tools/install-deps.sh windows installs it)") from error
    if done.returncode != 0:
        raise CheckFailed(f"objdump cannot read {exe}: {done.stderr.strip()}")
    return done.stdout


def check_pe32plus_gui(exe):
    headers = objdump_headers(exe)
    check("file format pei-x86-64" in headers, "not an x86-64 PE file")
    check(re.search(r"^Magic\s+020b", headers, re.M), "the optional header is not PE32+")
    check(re.search(r"^Subsystem\s+00000002\b", headers, re.M), "the subsystem is not Windows GUI")


def reviewed_imports(path=REVIEWED_IMPORTS):
    """{(dll in lower case, function): the first Windows release that has it} of the reviewed list."""
    reviewed = {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        words = line.split()
        dll, bang, function = words[0].partition("!")
        release = words[1] if len(words) > 1 else WINDOWS_RELEASES[0]
        if not (dll and bang and function) or len(words) > 2 or release not in WINDOWS_RELEASES:
            raise HarnessError(f"{path.name}, line {number}: expected dll!function, then maybe one of "
                               f"{', '.join(WINDOWS_RELEASES)}; got {line!r}")
        reviewed[(dll.lower(), function)] = release
    return reviewed


def check_reviewed_imports(exe):
    reviewed = reviewed_imports()
    oldest = WINDOWS_RELEASES.index(PROMISED_RELEASES[0])
    too_new = sorted(f"{dll}!{function} (Windows {release})" for (dll, function), release in reviewed.items()
                     if WINDOWS_RELEASES.index(release) > oldest)
    check(not too_new, f"{REVIEWED_IMPORTS.name} lets in imports that Windows {PROMISED_RELEASES[0]} lacks, "
                       f"so its loader would refuse the program: {', '.join(too_new)}")
    imported = read_pe(exe, "import table", pe_imports.imports)
    check(imported, "no import found at all")
    unlisted = sorted({f"{dll.lower()}!{function}" for dll, function in imported
                       if (dll.lower(), function) not in reviewed})
    check(not unlisted, f"imports what {REVIEWED_IMPORTS.name} does not list: {', '.join(unlisted)}")


def resource_list(source_dir):
    """The NAME path pairs of KRAMPLIKI_RESOURCES in cmake/resources.cmake."""
    text = (Path(source_dir) / "cmake" / "resources.cmake").read_text()
    block = re.search(r"set\(KRAMPLIKI_RESOURCES\s+(.*?)\)", text, re.S)
    if not block:
        raise HarnessError("cmake/resources.cmake has no KRAMPLIKI_RESOURCES list")
    words = block.group(1).split()
    return list(zip(words[0::2], words[1::2]))


def read_pe(exe, what, reader):
    """`reader` applied to the .exe's PeFile; a file it cannot read fails the check."""
    try:
        return reader(PeFile(Path(exe).read_bytes()))
    except (PeFormatError, IndexError, ValueError, struct.error) as error:
        raise CheckFailed(f"the {what} cannot be read: {error}") from None


def resources_of(exe):
    return read_pe(exe, "resource section", pe.resources)


def check_rcdata(exe, source_dir):
    resources = resources_of(exe)
    pairs = resource_list(source_dir)
    names = {name for name, _ in pairs}
    check({"GUK", "TFORM1", "TMOREGAMEFORM"} <= names, "the resource list lacks GUK, TFORM1 or TMOREGAMEFORM")
    for name, path in pairs:
        carried = resources.get((pe.RT_RCDATA, name))
        check(carried is not None, f"no RCDATA resource {name}")
        check(carried == (Path(source_dir) / path).read_bytes(), f"RCDATA {name} differs from {path}")


def check_icon(exe, source_dir):
    resources = resources_of(exe)
    group = resources.get((pe.RT_GROUP_ICON, "MAINICON"))
    check(group is not None, "no icon group MAINICON")
    # GRPICONDIR, then one GRPICONDIRENTRY naming the RT_ICON that holds the image.
    _, kind, count = struct.unpack_from("<HHH", group)
    check(kind == 1 and count == 1, "MAINICON is not one icon image")
    width, height, _, _, _, bits, _, image_id = struct.unpack_from("<BBBBHHIH", group, 6)
    check((width, height, bits) == (128, 128, 32),
          f"MAINICON's image is {width or 256} x {height or 256} at {bits} bits, expected 128 x 128 at 32")
    image = resources.get((pe.RT_ICON, image_id))
    check(image is not None, f"MAINICON names image {image_id}, which the .exe does not carry")
    icon_file = (Path(source_dir) / "assets" / "mainicon.ico").read_bytes()
    check(image == icon_file[ICON_DIRECTORY_BYTES:], "MAINICON's image differs from assets/mainicon.ico")


def check_version_block(exe):
    block = resources_of(exe).get((pe.RT_VERSION, 1))
    check(block is not None, "no version block (RT_VERSION 1)")
    root = pe.parse_version(block)
    fixed = pe.fixed_file_info(root)
    wanted = {"signature": 0xFEEF04BD, "file_version_ms": 0x00010000, "file_version_ls": 0,
              "product_version_ms": 0, "product_version_ls": 0, "file_flags_mask": 0x3F, "file_flags": 0,
              "file_os": 0x40004, "file_type": 1}
    wrong = {k: hex(fixed[k]) for k, v in wanted.items() if fixed[k] != v}
    check(not wrong, f"fixed part differs: {wrong}")
    strings = root.child("StringFileInfo").child("041904E4")
    values = {node.key: node.text() for node in strings.children}
    check(values.get("CompanyName") == "Мирталон", f"CompanyName is {values.get('CompanyName')!r}")
    check(values.get("FileVersion") == "1.0.0.0", f"FileVersion is {values.get('FileVersion')!r}")
    empty = ("Comments", "FileDescription", "InternalName", "LegalCopyright", "LegalTrademarks",
             "OriginalFilename", "ProductName", "ProductVersion")
    filled = [k for k in empty if values.get(k, None) != ""]
    check(not filled, f"fields missing or not empty: {filled}")
    translation = root.child("VarFileInfo").child("Translation").value
    check(translation == bytes.fromhex("1904e404"), f"translation is {translation.hex()}, expected 0419 04E4")


def check_manifest(exe, source_dir):
    manifest = resources_of(exe).get((pe.RT_MANIFEST, 1))
    check(manifest is not None, "no manifest (type 24, id 1)")
    check(manifest == (Path(source_dir) / "assets" / "krampliki.manifest").read_bytes(),
          "the manifest differs from assets/krampliki.manifest")
    try:
        root = ElementTree.fromstring(manifest)
    except ElementTree.ParseError as error:
        raise CheckFailed(f"the manifest is not well-formed XML: {error}") from None
    wrong = []
    for where, attribute, wanted in MANIFEST_FIELDS:
        found = [e.get(attribute) if attribute else e.text for e in root.findall(where, MANIFEST_NAMESPACES)]
        if found != [wanted]:
            wrong.append(f"{where} {attribute or 'text'} is {found}, expected [{wanted!r}]")
    check(not wrong, "; ".join(wrong))
    supported = [SUPPORTED_OS_IDS.get(e.get("Id"), e.get("Id"))
                 for e in root.findall("compat:compatibility/compat:application/compat:supportedOS",
                                       MANIFEST_NAMESPACES)]
    check(supported == list(PROMISED_RELEASES),
          f"the manifest names Windows {supported}, expected {list(PROMISED_RELEASES)}")
