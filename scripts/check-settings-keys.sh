#!/usr/bin/env bash
# Fails when a key of the user's settings is spelt outside the settings table
# (app/foundation/settings/SettingsTable.h)
# in the program's code, or when a setting is written by its key outside the settings layer.
# A key spelt in two places drifts (one copy renamed, the other still read); code reads and
# writes settings through AppSettings. Comments may name keys.
#   check-settings-keys.sh ROOT
set -euo pipefail
root=${1:?usage: $0 ROOT}
keys_file="$root/app/foundation/settings/SettingsTable.h"
code=("$root/app" "$root/program")

mapfile -t keys < <(grep -oE '(SETTING|STORED)\([A-Za-z]+, "[^"]+"' "$keys_file" | sed -E 's/.*"([^"]+)"$/\1/')
[ "${#keys[@]}" -gt 0 ] || { echo "no keys found in $keys_file" >&2; exit 2; }

status=0
for key in "${keys[@]}"; do
    # The code before a // comment.
    hits=$(grep -rnF --include='*.cpp' --include='*.h' "\"$key\"" "${code[@]}" | grep -v "^$keys_file:" \
           | awk -v k="\"$key\"" '{ line = $0; sub(/^[^:]+:[0-9]+:/, "", line); sub(/\/\/.*/, "", line);
                                     if (index(line, k)) print }' || true)
    if [ -n "$hits" ]; then
        echo "settings key \"$key\" spelt outside SettingsTable.h:" >&2
        echo "$hits" >&2
        status=1
    fi
done

# Writes by key belong to the settings layer: AppSettings, the store's own rules, the export
# migrations and the save folder's bookmark store (writeSetting, app/settings/Settings.h, is the
# typed door every other writer uses).
allowed='^'"$root"'/app/(settings/AppSettings\.cpp|foundation/AppSettingsStore\.cpp|foundation/SecurityScopedBookmarkStore\.cpp|output/ExportPreferences\.cpp):'
writes=$(grep -rnE --include='*.cpp' --include='*.h' \
         '(\.|->)(setBool|setInteger|setDouble|setString|setData|setStringArray|setValue|removeObject)\((SettingsKeys|AppSettingsKeys|ExportPreferenceKeys|Keys)::' \
         "${code[@]}" | grep -vE "$allowed" || true)
if [ -n "$writes" ]; then
    echo "settings written by key outside the settings layer (use AppSettings):" >&2
    echo "$writes" >&2
    status=1
fi
exit $status
