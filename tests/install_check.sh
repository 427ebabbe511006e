#!/usr/bin/env bash
# Checks what a user gets, either from `cmake --install` into a fresh prefix
# or from the Debian package: exactly the program, its manual page, desktop
# entry, icons, AppStream file, licence and changelog, the entry and the
# AppStream file valid, and the installed program starting. The package must
# depend on the package of every library the program links, as this release
# names them, and, when the program reads Qt's internals, on exactly the Qt
# it was built against; lintian must find no error in it.
#   install_check.sh install <cmake> <build dir> <app id>
#   install_check.sh package <cpack> <build dir> <app id> <version> <exact check built: 1 or 0>
set -euo pipefail
mode=$1 tool=$2 build=$3 id=$4

fail() { echo "install_check: $*" >&2; exit 1; }

# The package a file came from. With /usr merged, dpkg may know a library by
# either of its paths.
owner_of() {
  local real path found
  real=$(realpath "$1")
  for path in "$1" "$real" "${1#/usr}" "/usr${1#/usr}" "${real#/usr}" "/usr${real#/usr}"; do
    found=$(dpkg-query -S "$path" 2>/dev/null | head -1 | cut -d: -f1) || true
    [[ -n $found ]] && { echo "$found"; return; }
  done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected() {
  printf '%s\n' bin/quarvel \
    share/man/man1/quarvel.1.gz \
    share/doc/quarvel/copyright share/doc/quarvel/changelog.gz \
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
    # Without these the program can't start on a machine that has only the
    # package: the package of every library it links, found the way this
    # release names it (libqt6core6, or libqt6core6t64 since Debian 13).
    exact=$6
    depends=$(dpkg-deb -f "$deb" Depends)
    names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
    program=$build/quarvel
    cache=$(ldconfig -p)
    for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      library=$(awk -v s="$soname" '$1 == s {print $NF; exit}' <<<"$cache")
      [[ -n $library ]] || fail "the program links $soname, which this system does not have"
      owner=$(owner_of "$library")
      [[ -n $owner ]] || fail "no package holds $library"
      grep -qx "$owner" <<<"$names" || fail "Depends lacks $owner, whose $soname the program links: $depends"
    done
    # Qt's internals hold for one Qt version only: a binary that reads them
    # must not run on another. The library's package provides its exact ABI.
    core=$(owner_of "$(awk '$1 == "libQt6Core.so.6" {print $NF; exit}' <<<"$cache")")
    abi=$(dpkg-query -W -f='${Provides}' "$core" | tr ',' '\n' | sed -n 's/^ *\(qt6-base[a-z-]*-abi (= [^)]*)\).*/\1/p')
    [[ -n $abi ]] || fail "$core provides no Qt ABI package"
    if ((exact)); then
      [[ ", $depends," == *", $abi,"* ]] || fail "the program reads Qt's internals, but Depends lacks $abi: $depends"
    else
      [[ $depends != *"${abi%% *}"* ]] || fail "the program reads no Qt internals, but Depends has ${abi%% *}: $depends"
    fi
    if command -v lintian >/dev/null; then
      lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 \
        || { cat "$work/lintian.log" >&2; fail "lintian found errors"; }
    fi
    dpkg-deb -x "$deb" "$work/root"
    prefix=$work/root/usr
    [[ -z $(find "$work/root" -mindepth 1 -maxdepth 1 ! -name usr) ]] || fail "the package installs outside /usr"
    ;;
  *) fail "unknown mode $mode" ;;
esac

# The one override lintian may be given (packaging/CMakeLists.txt).
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | grep -vx share/lintian/overrides/quarvel | sort)
[[ $actual == "$(expected)" ]] || fail "installed files differ from those expected:
$(diff <(expected) <(echo "$actual") || true)"

desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejected $id.desktop"
# The project has no public homepage yet (a placeholder to fill on release,
# README: Installing); AppStream 1.0 warns of that, older ones don't know the
# warning and can't be told to let it pass.
validate() { appstreamcli validate --no-net "$@" "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1; }
validate || validate --override=url-homepage-missing=info \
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
