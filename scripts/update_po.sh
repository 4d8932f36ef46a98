#!/usr/bin/env bash
# Refreshes po/tamsel.pot from the sources and merges it into every po/<lang>.po, then
# lists what each language still lacks. Run after adding or changing a window text.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/extract_messages.sh" "$root/po/tamsel.pot"
for po in "$root"/po/*.po; do
    [ -e "$po" ] || continue
    msgmerge --quiet --update --backup=none --no-wrap --no-fuzzy-matching "$po" "$root/po/tamsel.pot"
    echo "$(basename "$po"): $(msgattrib --untranslated --no-obsolete "$po" | grep -c '^msgid ' || true) untranslated (counting the header)"
done
