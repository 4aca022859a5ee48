#!/bin/sh
# unbuilt.sh NM OUTPUT OBJECT...
# Gives every function that the driver calls but does not define yet a body that prints its name.
# A GL command then stops the program; an initialization succeeds; anything else answers 0.
nm=$1 output=$2
shift 2
{
  case $nm in *mingw*) c=_ ;; *) c= ;; esac
  echo .text
  "$nm" -g "$@" | awk -v c="$c" '
    $1 == "U" { wanted[$2] } NF == 3 { defined[$3] }
    END {
      for (name in wanted) {
        if (name in defined || name !~ /^_?(_Z[0-9]|_ZN[0-9][0-9]?(Gl|Wgl)|__gl[A-Zi]|__wgl)/) continue
        printf ".data\n1: .asciz \"unbuilt: %s\"\n2: .byte 0\n.text\n.globl \"%s\"\n\"%s\":\n", name, name, name
        printf "cmpb $0, 2b\njne 3f\nincb 2b\npushl $1b\ncall %sperror\npopl %%eax\n3:\n", c
        if (name ~ /__glim_/) printf "call %sabort\n", c; else printf "movl $%d, %%eax\nret\n", name ~ /Init/
      }
    }'
  [ -n "$c" ] || echo '.section .note.GNU-stack,"",@progbits'
} >"$output"
