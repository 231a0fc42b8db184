#!/bin/sh
# Makes the Wine prefix that the emulated tests share, of the architecture
# that WINEARCH names (win32), else Wine's own: make_prefix.sh DIR WINE
set -eu
rm -rf "$1"
WINEPREFIX=$1 "$2" wineboot --init >/dev/null 2>&1
WINEPREFIX=$1 wineserver --wait
test -d "$1/drive_c"
