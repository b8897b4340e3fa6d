#!/usr/bin/env bash
# Unpacks a Debian source package, with Debian's patches, into a directory that does not exist yet.
#   fetch-source.sh PACKAGE DIRECTORY
# The deb-src list is private and derived from this machine's own sources, so no system setting changes.
set -euo pipefail

package=$1
target=$(realpath -m "$2")
[ ! -d "$target" ] || exit 0

mkdir -p "$(dirname "$target")"
work=$(mktemp -d "$target.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sources" "$work/lists/partial" "$work/cache"

eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"
for file in "${list:-}" "${parts:-}"*.list "${parts:-}"*.sources; do
    [ -f "$file" ] || continue
    sed -E -e '/^deb-src/d' -e 's/^deb([[:space:]])/deb-src\1/' -e 's/^Types:.*/Types: deb-src/' "$file" \
        >"$work/sources/$(basename "$file")"
done

apt=(apt-get -qq -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/sources"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o "APT::Sandbox::User=$(id -un)")
echo "Fetching the source of $package"
cd "$work"
# Third-party sources often carry no source packages; only the download itself has to succeed.
"${apt[@]}" update >log 2>&1 || true
{ "${apt[@]}" source --download-only "$package" && dpkg-source --extract ./*.dsc tree; } >>log 2>&1 || { cat log >&2; exit 1; }
mv tree "$target"
