#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a Windows program as built: under 1 MiB, importing only Windows'
# own DLLs (nothing of mingw-w64's runtime to ship beside it), relocatable
# with a non-executable stack and heap (and 64-bit address space layout
# randomisation on win64), and with the stack protector linked in.
#
#   check-program.sh OBJDUMP NM ARCH PROGRAM.exe
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 OBJDUMP NM ARCH PROGRAM.exe" >&2; exit 2; }
objdump=$1 nm=$2 arch=$3 program=$4
fail() { echo "FAIL: $(basename "$program"): $*" >&2; exit 1; }

size=$(stat -c %s "$program")
echo "size: $size bytes"
[ "$size" -lt 1048576 ] || fail "$size bytes, 1 MiB or more"

headers=$("$objdump" -p "$program")
imports=$(awk '/DLL Name:/ { print toupper($3) }' <<<"$headers" | sort -u)
echo "imports:" $imports
[ -n "$imports" ] || fail "no imports found"
windows_own=(ADVAPI32.DLL COMCTL32.DLL COMDLG32.DLL GDI32.DLL IMM32.DLL KERNEL32.DLL MSVCRT.DLL OLE32.DLL
             OLEACC.DLL OLEAUT32.DLL SHELL32.DLL SHLWAPI.DLL USER32.DLL UXTHEME.DLL VERSION.DLL)
for dll in $imports; do
    [[ " ${windows_own[*]} " == *" $dll "* ]] || fail "imports $dll, which Windows does not have"
done

# objdump lists each characteristic's name on a line of its own.
wanted=(DYNAMIC_BASE NX_COMPAT)
[ "$arch" = win64 ] && wanted+=(HIGH_ENTROPY_VA)
characteristics=$(awk '/^DllCharacteristics/ { on = 1; next } on && /^\t+[A-Z_]+$/ { print $1; next } { on = 0 }' <<<"$headers")
echo "characteristics:" $characteristics
for flag in "${wanted[@]}"; do
    grep -qx "$flag" <<<"$characteristics" || fail "not marked $flag"
done

# The symbols are still there as built; the packages strip them.
grep -qE ' T _{1,3}stack_chk_fail$' <<<"$("$nm" "$program")" || fail "no stack protector (__stack_chk_fail) linked in"
echo "stack protector: linked in"
