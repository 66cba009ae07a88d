#!/usr/bin/env bash
# Installs, from Debian's packages, whatever this project needs and the
# machine lacks. Run as root (or with sudo available). Safe to run again.
#   tools/install-deps.sh          build the Linux program and run its tests
#   tools/install-deps.sh windows  also cross-build the Windows .exe and run it under Wine
#   tools/install-deps.sh desktops also the desktops the end-to-end tests play on: window
#                                  managers (mutter, kwin, openbox with the tint2 panel, i3 with
#                                  its bar, xfwm4 with xfce4-panel, IceWM with its task bar,
#                                  awesome with its bar, herbstluftwm),
#                                  Wayland compositors (mutter, sway with grim) with
#                                  Xwayland, the sound servers (PulseAudio and its clients;
#                                  PipeWire with WirePlumber and pipewire-pulse), and
#                                  a touch screen (Xorg on its dummy video driver, whose
#                                  inputtest driver makes the touch screen and a keyboard)
#   tools/install-deps.sh assets   also the tools that regenerate the art in assets/
#   tools/install-deps.sh packaging  also the tools that build the Debian package, the RPM
#                                    (rpmbuild), the Windows installer and the MSI (wixl),
#                                    the validators that check them, and the menus' launchers
#                                    (gio, gtk-launch) that start the installed game
#   tools/install-deps.sh arm64    also cross-build the Linux program for 64-bit ARM: Debian's
#                                  arm64 architecture added beside this one, the cross compiler,
#                                  the arm64 libraries the program links, and qemu to run it here
set -euo pipefail

# One list serves Debian 12 and 13: every name below, the extras' too, is
# installable under it on both (looked up in a fresh trixie root). The t64
# renames of 13 touch only run-time libraries, which the -dev packages pull
# in by their new names themselves. Two names 13 calls transitional stay:
# pkg-config, because on 12 only it brings the pkg-config command (pkgconf
# does not), and qemu-user-static, because on 13 it still brings the
# qemu-aarch64-static name the arm64 tests start.
packages=(
  cmake ninja-build g++ pkg-config clang-format
  libsdl2-dev libx11-dev libxrandr-dev libxdamage-dev libwayland-dev libxkbcommon-dev libjpeg62-turbo-dev libturbojpeg0-dev libspng-dev libdeflate-dev
  libstb-dev libtomlplusplus-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool libxtst6 libxdamage1 imagemagick x11-utils x11-xserver-utils xfonts-base python3 pyflakes3
)
for extra in "$@"; do
  case "$extra" in
    windows) packages+=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine64 wine) ;;
    desktops) packages+=(mutter xwayland dbus kwin-x11 sway grim openbox tint2 i3-wm fonts-dejavu-core
                         xfwm4 xfce4-panel icewm awesome herbstluftwm pulseaudio pulseaudio-utils
                         pipewire pipewire-bin wireplumber pipewire-pulse
                         xserver-xorg-core xserver-xorg-video-dummy) ;;
    assets) packages+=(librsvg2-bin libjpeg-turbo-progs imagemagick python3 python3-numpy fonts-paratype) ;;
    packaging) packages+=(dpkg-dev file desktop-file-utils appstream lintian nsis wixl msitools rpm rpmlint
                          libglib2.0-bin libgtk-3-bin) ;;
    # The -dev packages of the arm64 architecture install beside this
    # machine's own (multiarch); dpkg-shlibdeps reads the arm64 libraries'
    # symbols files they bring when it works out the arm64 package's Depends.
    arm64) packages+=(g++-aarch64-linux-gnu binutils-aarch64-linux-gnu dpkg-dev qemu-user-static
                      libsdl2-dev:arm64 libx11-dev:arm64 libxrandr-dev:arm64 libxdamage-dev:arm64
                      libjpeg62-turbo-dev:arm64 libspng-dev:arm64 libdeflate-dev:arm64
                      libturbojpeg0-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64) ;;
    *) echo "unknown extra: $extra" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Only a machine asked for arm64 packages learns the architecture, so the
# plain install reads no second set of package lists.
if printf '%s\n' "${missing[@]}" | grep -q ':arm64$' && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
fi
"${sudo_cmd[@]}" apt-get update -q
# Waits for another apt or dpkg run to finish instead of failing at once.
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
