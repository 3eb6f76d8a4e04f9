#!/usr/bin/env bash
# Brings the English translation file in line with the sources: every tr() text of src/,
# platform/ and guidepost/ (Designer forms included), in lupdate's order, without locations
# (stable diffs) and without entries the sources no longer have. Translations already in the
# file are kept; new texts come in unfinished, to be translated by hand.
# Usage: update-translations.sh [TS_FILE]   (default: resources/translations/tessaline_en.ts)
# LUPDATE names the lupdate program (default: lupdate from PATH).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ts="${1:-$root/resources/translations/tessaline_en.ts}"
cd "$root"
"${LUPDATE:-lupdate}" -silent -recursive src platform guidepost \
    -extensions cpp,h,ui -locations none -no-obsolete -target-language en_US -ts "$ts"
