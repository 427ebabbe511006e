#!/usr/bin/env bash
# Checks what a user gets, either from `cmake --install` into a fresh prefix
# or from the Debian package: exactly the program, its desktop entry, icons and
# AppStream file, both files valid, and the installed program starting.
#   install_check.sh install <cmake> <build dir> <app id>
#   install_check.sh package <cpack> <build dir> <app id> <version>
set -euo pipefail
mode=$1 tool=$2 build=$3 id=$4

fail() { echo "install_check: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected() {
  printf '%s\n' bin/quarvel \
    "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/"{16x16,32x32,48x48,256x256}"/apps/$id.png" | sort
}

case $mode in
  install)
    prefix=$work/prefix
    "$tool" --install "$build" --prefix "$prefix" >/dev/null
    ;;
  package)
    version=$5
    "$tool" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
      || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
    debs=("$work"/out/quarvel_*.deb)
    (( ${#debs[@]} == 1 )) && [[ -f ${debs[0]} ]] || fail "expected one quarvel_*.deb, got: ${debs[*]}"
    deb=${debs[0]}
    [[ $(basename "$deb") == quarvel_${version}_$(dpkg --print-architecture).deb ]] \
      || fail "unexpected package file name $(basename "$deb")"
    [[ $(dpkg-deb -f "$deb" Package) == quarvel ]] || fail "package name is not quarvel"
    [[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version is not $version"
    # Without these the program can't start on a machine that has only the package.
    depends=$(dpkg-deb -f "$deb" Depends)
    names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
    for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
      grep -qx "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
    done
    dpkg-deb -x "$deb" "$work/root"
    prefix=$work/root/usr
    [[ -z $(find "$work/root" -mindepth 1 -maxdepth 1 ! -name usr) ]] || fail "the package installs outside /usr"
    ;;
  *) fail "unknown mode $mode" ;;
esac

actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[[ $actual == "$(expected)" ]] || fail "installed files differ from those expected:
$(diff <(expected) <(echo "$actual") || true)"

desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejected $id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log" >&2; fail "appstreamcli rejected $id.metainfo.xml"; }

# The entry must name what was installed: the program it runs and its icon.
key() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(key Name) == Quarvel ]] || fail "Name= is not Quarvel"
[[ $(key Categories) == "Utility;" ]] || fail "Categories= is not Utility;"
[[ $(key Icon) == "$id" ]] || fail "Icon= does not name the installed icon"
[[ -x $prefix/bin/$(key Exec) ]] || fail "Exec= does not name the installed program"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" \
  || fail "the AppStream file does not launch $id.desktop"

# Starts and keeps running (it has no command line to ask for a version); a
# missing library or plugin would end it at once.
set +e
QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/quarvel" >"$work/run.log" 2>&1
status=$?
set -e
(( status == 124 )) || { cat "$work/run.log" >&2; fail "the installed program ended with status $status"; }
echo "install_check: $mode passed"
