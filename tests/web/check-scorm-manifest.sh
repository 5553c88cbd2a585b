#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The SCORM 1.2 package's manifest, as a platform reads it: well-formed
# (xmllint), and the structure platforms rely on. There is no schema free
# to pass on to validate it against, so the structure is asserted here.
#
#   check-scorm-manifest.sh PACKAGE.zip
set -euo pipefail
zip=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 -m zipfile -e "$zip" "$work"
manifest=$work/imsmanifest.xml
[ -f "$manifest" ] || { echo "no imsmanifest.xml at the root of $zip" >&2; exit 1; }
xmllint --noout "$manifest"

failed=0
value() { xmllint --xpath "$1" "$manifest"; }
expect() { # WHAT XPATH EXPECTED
    local got
    got=$(value "$2")
    if [ "$got" != "$3" ]; then
        echo "$1: «$got», not «$3»" >&2
        failed=1
    fi
}
el() { printf "*[local-name()='%s']" "$1"; }
cp="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
root="/$(el manifest)"
expect "the root" "namespace-uri($root)" "$cp"
expect "the schema" "string($root/$(el metadata)/$(el schema))" "ADL SCORM"
expect "the schema version" "string($root/$(el metadata)/$(el schemaversion))" "1.2"
expect "organizations" "count($root/$(el organizations)/$(el organization))" 1
organization="$root/$(el organizations)/$(el organization)"
expect "the default organization" "string($root/$(el organizations)/@default) = string($organization/@identifier)" true
expect "items" "count($organization//$(el item))" 1
expect "the item's title" "string($organization/$(el item)/$(el title))" "Тальвекс"
resource="$root/$(el resources)/$(el resource)[@identifier = string($organization/$(el item)/@identifierref)]"
expect "the item's resource" "count($resource)" 1
expect "the resource's type" "string($resource/@type)" webcontent
# Written with its prefix, as platforms look it up by that name.
expect "adlcp:scormtype" "string($resource/@*[name() = 'adlcp:scormtype'])" sco
expect "the adlcp namespace" "namespace-uri($resource/@*[name() = 'adlcp:scormtype'])" \
    "http://www.adlnet.org/xsd/adlcp_rootv1p2"

# The launch file and every file listed are in the package, and nothing
# else is but the manifest.
href=$(value "string($resource/@href)")
[ -f "$work/$href" ] || { echo "the launch file $href is not in the package" >&2; failed=1; }
listed=$(value "$root/$(el resources)/$(el resource)/$(el file)/@href" | sed 's/^ *href="\(.*\)"$/\1/' | sort)
packed=$(cd "$work" && find . -type f ! -name imsmanifest.xml | sed 's|^\./||' | sort)
if [ "$listed" != "$packed" ]; then
    echo "files listed: $listed; in the package: $packed" >&2
    failed=1
fi

# Regular files readable by all, as unzip lists them (-rw-r--r--): a
# member without its type comes out as a mode some unpackers refuse.
modes=$(python3 -c 'import sys, zipfile
for m in zipfile.ZipFile(sys.argv[1]).infolist():
    if m.external_attr >> 16 != 0o100644: print(m.filename, oct(m.external_attr >> 16))' "$zip")
[ -z "$modes" ] || { echo "members not -rw-r--r--: $modes" >&2; failed=1; }
exit $failed
