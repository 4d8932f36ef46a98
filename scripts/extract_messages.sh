#!/usr/bin/env bash
# Writes the message catalogue template of the windows (domain "tamsel") to $1.
# Texts are found where the sources mark them: tr(), QCoreApplication::translate(),
# QT_TRANSLATE_NOOP() and QT_TR_NOOP() in the Qt code, N_() in the core libraries for
# the messages the windows show. Texts are looked up without a context, so the same
# English text has one translation everywhere.
set -euo pipefail
out=${1:?usage: extract_messages.sh OUTPUT.pot}
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# ui/ has rooms of its own; the other folders keep their sources at the top.
mapfile -t sources < <({ find app reports/qt document engine reports -maxdepth 1 \
    \( -name '*.cpp' -o -name '*.h' \); find ui \( -name '*.cpp' -o -name '*.h' \); } \
    2>/dev/null | LC_ALL=C sort)
xgettext --language=C++ --from-code=UTF-8 --qt --sort-by-file --no-wrap \
    --package-name=Tamsel --msgid-bugs-address=tamsel-translations \
    --keyword= --keyword=tr:1 --keyword=translate:2 \
    --keyword=QT_TRANSLATE_NOOP:2 --keyword=QT_TR_NOOP:1 --keyword=N_:1 \
    --add-comments=TRANSLATORS: \
    -o "$out" "${sources[@]}"
