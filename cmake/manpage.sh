#!/bin/sh
# Writes a man page for a program from what "PROGRAM --help" prints, so the page lists the
# options and commands the program really has.
#   manpage.sh PROGRAM NAME SUMMARY DESCRIPTION OUTPUT
set -eu
program=$1 name=$2 summary=$3 description=$4 output=$5
help=$("$program" --help)
title=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')
{
    printf '.TH %s 1\n.SH NAME\n%s \\- %s\n' "$title" "$name" "$summary"
    printf '%s\n' "$help" | awk -v description="$description" '
        # roff reads a leading "." or "'"'"'" as a request and "\" as an escape.
        function roff(text) { gsub(/\\/, "\\e", text); sub(/^[.'"'"']/, "\\\\&&", text); return text }
        /^usage: / { synopsis = synopsis roff(substr($0, 8)) "\n"; next }
        /^[ \t]*$/ { next }
        {
            line = $0
            sub(/^[ \t]+/, "", line)
            if (match(line, /[^ ]   *[^ ]/)) {
                # "--help     print this help": the option, then what it does.
                tag = substr(line, 1, RSTART)
                text = substr(line, RSTART + 1)
                sub(/^ +/, "", text)
                options = options ".TP\n.B " roff(tag) "\n" roff(text) "\n"
            } else {
                options = options ".IP\n" roff(line) "\n"
            }
        }
        END {
            printf ".SH SYNOPSIS\n.nf\n%s.fi\n", synopsis
            printf ".SH DESCRIPTION\n%s\n", roff(description)
            printf ".SH OPTIONS\n%s", options
        }'
    printf '.SH FILES\n.TP\n.I ~/.local/share/Velmor/TabvoU/tabvou.ini\n'
    printf 'the settings, written when the window closes\n'
    printf '.SH SEE ALSO\n.BR tabvou (1),\n.BR tabvou-cli (1)\n'
} >"$output.tmp"
mv "$output.tmp" "$output"
