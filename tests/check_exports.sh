#!/usr/bin/env bash
# check_exports.sh NM libzelgl.so | check_exports.sh OBJDUMP zelgl.dll
# The driver exports the fifteen names that the runtime looks for, and needs only system DLLs.
set -euo pipefail
tool=$1 library=$2

expected="DllMain DrvCopyContext DrvCreateContext DrvCreateLayerContext DrvDeleteContext
DrvDescribeLayerPlane DrvGetLayerPaletteEntries DrvGetProcAddress DrvRealizeLayerPalette DrvReleaseContext
DrvSetContext DrvSetLayerPaletteEntries DrvShareLists DrvSwapLayerBuffers DrvValidateVersion"

if [[ $library == *.dll ]]; then
  headers=$("$tool" -p "$library")
  exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/.*\] \([^ ]*\)$/\1/p' <<<"$headers" | grep -vx Table)
  if sed -n 's/.*DLL Name: //p' <<<"$headers" | grep -vixE '(kernel32|user32|gdi32|advapi32|ddraw|msvcrt)\.dll'; then
    echo "are not system DLLs"
    exit 1
  fi
else
  exports=$("$tool" -D --defined-only "$library" | awk '{ print $3 }')
fi
diff <(printf '%s\n' $expected | sort) <(sort <<<"$exports")
