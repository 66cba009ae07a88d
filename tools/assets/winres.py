"""The Windows-only assets: the icon file, the version block and the manifest."""

import os
import struct

import numpy as np


def ico_file(img):
    """Packs one 128 x 128 RGBA picture into an .ico file.

    Layout (all little-endian):
      ICONDIR         6 bytes   reserved 0, type 1 (icon), 1 image
      ICONDIRENTRY   16 bytes   width and height 128, planes 1, 32 bits,
                                image size 67,624, image offset 22
      image data  67,624 bytes:
        BITMAPINFOHEADER  40    height 256: the colour rows and the mask rows
                                are counted together
        BGRA rows     65,536    128 x 128 x 4, bottom row first
        AND mask       2,048    1 bit a pixel, 16 bytes a row (already a
                                multiple of 4), bottom row first; set where
                                the picture is fully transparent
      file total     67,646 bytes = 6 + 16 + 67,624

    The 67,624 bytes are the image itself: that is the size the icon
    directory records and what the resource compiler stores as the RT_ICON
    resource; the .ico file adds its 22-byte directory in front of it.
    A width or height byte of 128 is stored as it is (only 256 is written 0).
    """
    height, width = img.shape[:2]
    assert (width, height) == (128, 128)
    bgra = img[::-1, :, [2, 1, 0, 3]].tobytes()
    transparent = img[::-1, :, 3] == 0
    mask = np.packbits(transparent.astype(np.uint8), axis=1).tobytes()
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0,
                         len(bgra) + len(mask), 0, 0, 0, 0)
    image = header + bgra + mask
    assert len(image) == 67624
    directory = struct.pack("<HHH", 0, 1, 1)
    directory += struct.pack("<BBBBHHII", width, height, 0, 0, 1, 32, len(image), 22)
    return directory + image


VERSION_RC = """\
// Version block of the program, read by Windows only (file properties).
// UTF-8 text: the pragma tells the resource compiler so, and it stores the
// strings as UTF-16 as Windows expects.
#pragma code_page(65001)

#define VS_VERSION_INFO 1

VS_VERSION_INFO VERSIONINFO
FILEVERSION     1,0,0,0
PRODUCTVERSION  0,0,0,0
FILEFLAGSMASK   0x3F
FILEFLAGS       0x0
FILEOS          0x40004
FILETYPE        0x1
FILESUBTYPE     0x0
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "041904E4"
        BEGIN
            VALUE "Comments", ""
            VALUE "CompanyName", "Мирталон"
            VALUE "FileDescription", ""
            VALUE "FileVersion", "1.0.0.0"
            VALUE "InternalName", ""
            VALUE "LegalCopyright", ""
            VALUE "LegalTrademarks", ""
            VALUE "OriginalFilename", ""
            VALUE "ProductName", ""
            VALUE "ProductVersion", ""
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x0419, 1252
    END
END
"""

MANIFEST = """\
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <assemblyIdentity version="1.0.0.0" processorArchitecture="*" name="mirtalon" type="win32"/>
  <description>Мирталон</description>
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0" processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>
  <trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">
    <security>
      <requestedPrivileges>
        <requestedExecutionLevel level="asInvoker" uiAccess="false"/>
      </requestedPrivileges>
    </security>
  </trustInfo>
  <compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1">
    <application>
      <!-- Windows Vista -->
      <supportedOS Id="{e2011457-1546-43c5-a5fe-008deee3d3f0}"/>
      <!-- Windows 7 -->
      <supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>
      <!-- Windows 8 -->
      <supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"/>
      <!-- Windows 8.1 -->
      <supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>
      <!-- Windows 10 and 11 -->
      <supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>
    </application>
  </compatibility>
  <application xmlns="urn:schemas-microsoft-com:asm.v3">
    <windowsSettings>
      <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">True</dpiAware>
      <longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">false</longPathAware>
    </windowsSettings>
  </application>
</assembly>
"""


def write_texts(assets):
    with open(os.path.join(assets, "version.rc"), "w", encoding="utf-8", newline="\n") as f:
        f.write(VERSION_RC)
    with open(os.path.join(assets, "krampliki.manifest"), "w", encoding="utf-8", newline="\n") as f:
        f.write(MANIFEST)
