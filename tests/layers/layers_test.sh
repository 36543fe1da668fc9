#!/bin/bash
# The case-file code's layers point only down: the byte formats know nothing above them, the
# priced table only the formats and the engine, the book those and no case, the cases no window
# and no console. Every include of ours is checked against the layer it stands in.
set -u
root=${1:?the source tree}
status=0

# layer, then the folders of ours its files may include
allowed() {
    case $1 in
    formats) echo "formats" ;;
    priced) echo "formats priced tariff" ;;
    book) echo "formats priced book tariff" ;;
    cases) echo "formats priced book cases tariff" ;;
    esac
}

for layer in formats priced book cases; do
    ok=" $(allowed $layer) "
    while IFS=: read -r file line text; do
        folder=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$text")
        if [[ $ok != *" $folder "* ]]; then
            echo "$file:$line: $layer may not include $folder/: $text"
            status=1
        fi
    done < <(grep -HnE '^#include "[a-z_]+/' "$root/$layer"/*.h "$root/$layer"/*.cpp | sed "s|^$root/||")
done

# The byte formats speak of no case and no duty.
words=$(grep -HnE 'tariff::|Money|госпошлин|Госпошлин' "$root"/formats/*.h "$root"/formats/*.cpp)
if [[ -n $words ]]; then
    echo "${words//$root\//}"
    echo "the byte formats name the engine or the duty"
    status=1
fi

[[ $status == 0 ]] && echo "layers: every include points down"
exit $status
