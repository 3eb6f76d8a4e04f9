#!/usr/bin/env bash
# Rewrites resources/tax/eu_vat_rates.json from the current npm packages sales-tax and
# vatrates, installed into a temporary folder. Needs node and npm; the build itself only
# reads the committed file.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm install --silent --no-audit --no-fund --no-save sales-tax vatrates)
node "$here/make_eu_vat_rates.js" "$work/node_modules" "$root/resources/tax/eu_vat_rates.json"
