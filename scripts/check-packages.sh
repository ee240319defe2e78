#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Makes the Debian packages of a configured and built Release (or RelWithDebInfo) build and
# checks them as Debian and a user would: the desktop entry and the AppStream metadata validate,
# lintian finds no error, each package holds what it should, and examples/dayview (and
# examples/dayviewer, with the iCalendar reader's package), as the -dev package installs them,
# builds and runs against the runtime and -dev packages unpacked into an empty folder.
# Usage: check-packages.sh <build dir>
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 <build dir>" >&2; exit 2; }
build=$(realpath "$1")
cd "$(dirname "$0")/.."
source_dir=$PWD

step() { printf '\n== %s\n' "$*"; }
fail() { printf 'FAILED: %s\n' "$*" >&2; exit 1; }

[[ -f $build/CPackConfig.cmake ]] || fail "$build is not a configured build (no CPackConfig.cmake)"
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ $build_type == Release || $build_type == RelWithDebInfo ]] ||
    fail "$build is a '$build_type' build; the packages need Release or RelWithDebInfo"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

step "cpack -G DEB in $build"
packages=$build/packages
rm -rf "$packages"
(cd "$build" && cpack -G DEB -B "$packages")
library_deb=$(find "$packages" -maxdepth 1 -name 'libzentravcalendar[0-9]*_*.deb')
dev_deb=$(find "$packages" -maxdepth 1 -name 'libzentravcalendar-dev_*.deb')
program_deb=$(find "$packages" -maxdepth 1 -name 'zentrav-testprogram_*.deb')
debs=("$library_deb" "$dev_deb" "$program_deb")
for deb in "${debs[@]}"; do
    [[ -n $deb && $(wc -l <<<"$deb") -eq 1 ]] || fail "cpack did not make the three packages"
done
# The iCalendar reader's library, where it was built (libical found).
ical_deb=$(find "$packages" -maxdepth 1 -name 'libzentravicalendar[0-9]*_*.deb')
expected_debs=3
if grep -q '^ZENTRAV_LIBICAL_FOUND:INTERNAL=1' "$build/CMakeCache.txt"; then
    [[ -n $ical_deb && $(wc -l <<<"$ical_deb") -eq 1 ]] ||
        fail "cpack did not make the iCalendar reader's package"
    debs+=("$ical_deb")
    expected_debs=4
fi
[[ $(find "$packages" -maxdepth 1 -name '*.deb' | wc -l) -eq $expected_debs ]] ||
    fail "cpack made packages besides the $expected_debs"

for deb in "${debs[@]}"; do
    step "$(basename "$deb")"
    dpkg-deb --info "$deb"
    dpkg-deb --contents "$deb"
    dpkg-deb --extract "$deb" "$work/$(dpkg-deb --field "$deb" Package)"
done

# What a package must hold beyond what lintian knows about: paths of this project's own.
has() { # <package> <path or glob under its root>...
    local package=$1 path
    shift
    for path in "$@"; do
        compgen -G "$work/$package/$path" >/dev/null || fail "$package has no $path"
    done
}
version=$(dpkg-deb --field "$library_deb" Version)
library=$(dpkg-deb --field "$library_deb" Package)
for deb in "${debs[@]}"; do
    package=$(dpkg-deb --field "$deb" Package)
    has "$package" "usr/share/doc/$package/copyright" "usr/share/doc/$package/changelog.gz"
    gzip --test "$work/$package/usr/share/doc/$package/changelog.gz"
done
triplet=$(dpkg-architecture --query DEB_HOST_MULTIARCH)
# ldconfig looks in /usr/lib and /usr/lib/<multiarch>, and nowhere else this package could use.
so=$(find "$work/$library/usr/lib" -maxdepth 2 -name 'libZentravCalendar.so.*.*' -type f)
[[ -n $so ]] || fail "$library has no libZentravCalendar.so.* under /usr/lib"
libdir=$(dirname "${so#"$work/$library"}")
[[ $libdir == /usr/lib || $libdir == /usr/lib/$triplet ]] ||
    fail "the library is in $libdir, where ldconfig does not look"
soname=$(readelf -d "$so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
has "$library" "${libdir#/}/$soname" "usr/share/zentrav/translations/*.qm"
[[ $library == "$(tr "[:upper:]" "[:lower:]" <<<"${soname%.so.*}")${soname##*.so.}" ]] ||
    fail "the package $library does not take its name from the SONAME $soname"
control() { dpkg-deb --ctrl-tarfile "$library_deb" | tar -xO "./$1" 2>/dev/null || true; }
[[ $(control triggers) == 'activate-noawait ldconfig' ]] || fail "$library has no ldconfig trigger"
expected_shlibs="${soname%.so.*} ${soname##*.so.} $library (>= $version)"
[[ $(control shlibs) == "$expected_shlibs" ]] || fail "$library's shlibs is not '$expected_shlibs'"
[[ -z $(control postinst)$(control postrm) ]] ||
    fail "$library has maintainer scripts; the ldconfig trigger is all it needs"
if [[ -n $ical_deb ]]; then
    ical=$(dpkg-deb --field "$ical_deb" Package)
    ical_so=$(find "$work/$ical$libdir" -maxdepth 1 -name 'libZentravICalendar.so.*.*' -type f)
    [[ -n $ical_so ]] || fail "$ical has no libZentravICalendar.so.* in $libdir"
    ical_soname=$(readelf -d "$ical_so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    has "$ical" "${libdir#/}/$ical_soname"
    [[ $ical == "$(tr "[:upper:]" "[:lower:]" <<<"${ical_soname%.so.*}")${ical_soname##*.so.}" ]] ||
        fail "the package $ical does not take its name from the SONAME $ical_soname"
    ical_control() { dpkg-deb --ctrl-tarfile "$ical_deb" | tar -xO "./$1" 2>/dev/null || true; }
    [[ $(ical_control triggers) == 'activate-noawait ldconfig' ]] || fail "$ical has no ldconfig trigger"
    [[ $(ical_control shlibs) == "${ical_soname%.so.*} ${ical_soname##*.so.} $ical (>= $version)" ]] ||
        fail "$ical's shlibs does not name it"
    [[ -z $(ical_control postinst)$(ical_control postrm) ]] ||
        fail "$ical has maintainer scripts; the ldconfig trigger is all it needs"
    dpkg-deb --field "$ical_deb" Depends | grep -qF "libical3" ||
        fail "$ical does not depend on libical"
    has libzentravcalendar-dev usr/include/Zentrav/icalendarmodel.h \
        "${libdir#/}/libZentravICalendar.so" \
        "${libdir#/}/cmake/ZentravCalendar/ZentravCalendarICalendarTargets.cmake"
    dpkg-deb --field "$dev_deb" Depends | grep -qF "$ical (= $version)" ||
        fail "libzentravcalendar-dev does not depend on $ical (= $version)"
fi
has libzentravcalendar-dev "usr/include/Zentrav/calendar.h" "${libdir#/}/libZentravCalendar.so" \
    "${libdir#/}/cmake/ZentravCalendar/ZentravCalendarConfig.cmake" \
    "usr/lib/$triplet/qt6/plugins/designer/libzentravcalendarplugin.so"
dpkg-deb --field "$dev_deb" Depends | grep -qF "$library (= $version)" ||
    fail "libzentravcalendar-dev does not depend on $library (= $version)"
has zentrav-testprogram usr/bin/zentrav-testprogram usr/share/man/man1/zentrav-testprogram.1.gz \
    usr/share/applications/org.zentrav.TestProgram.desktop \
    usr/share/icons/hicolor/scalable/apps/org.zentrav.TestProgram.svg \
    usr/share/metainfo/org.zentrav.TestProgram.metainfo.xml
dpkg-deb --field "$program_deb" Depends | grep -qF "$library (" ||
    fail "zentrav-testprogram does not depend on $library"
# An install rule without one of the packages' components would leave its file out of them all.
cmake --install "$build" --prefix "$work/full" >/dev/null
missing=$(comm -23 <(cd "$work/full" && find . ! -type d | sort) \
    <(for deb in "${debs[@]}"; do
          (cd "$work/$(dpkg-deb --field "$deb" Package)/usr" && find . ! -type d)
      done | sort))
[[ -z $missing ]] || fail "installed, but in no package (give the install rules a component):
$missing"
echo "each package holds its files, copyright and changelog; every installed file is packaged"

step "desktop-file-validate"
desktop=$work/zentrav-testprogram/usr/share/applications/org.zentrav.TestProgram.desktop
# It exits 0 on warnings; any word from it is a finding.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate: $out"
echo "org.zentrav.TestProgram.desktop: no errors, no warnings"

step "appstreamcli validate --no-net"
appstreamcli validate --no-net \
    "$work/zentrav-testprogram/usr/share/metainfo/org.zentrav.TestProgram.metainfo.xml"

step "lintian"
lintian_options=(--tag-display-limit 0 --display-info --fail-on error)
[[ $(id -u) -ne 0 ]] || lintian_options+=(--allow-root)
lintian_failed=0
for deb in "${debs[@]}"; do
    echo "-- $(basename "$deb")"
    lintian "${lintian_options[@]}" "$deb" || lintian_failed=1
done
[[ $lintian_failed -eq 0 ]] || fail "lintian found errors"
echo "lintian: no errors"

step "examples/dayview against the unpacked runtime and -dev packages"
root=$work/root
for deb in "$library_deb" "$dev_deb"; do
    dpkg-deb --extract "$deb" "$root"
done
# The examples as the -dev package installs them.
examples=$root/usr/share/doc/libzentravcalendar-dev/examples
cmake -S "$examples/dayview" -B "$work/example" -G Ninja \
    -DCMAKE_PREFIX_PATH="$root/usr" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
found=$(sed -n 's/^ZentravCalendar_DIR:PATH=//p' "$work/example/CMakeCache.txt")
[[ $found == "$root/"* ]] || fail "the example found ZentravCalendar in $found, not in the packages"
cmake --build "$work/example"
export LD_LIBRARY_PATH=$root$libdir
ldd "$work/example/dayview" | grep -F libZentravCalendar
ldd "$work/example/dayview" | grep -F libZentravCalendar | grep -qF "$root$libdir/" ||
    fail "the example does not load the library from the packages"
out=$(QT_QPA_PLATFORM=offscreen "$work/example/dayview" --self-test) ||
    fail "dayview --self-test exited with $?"
echo "$out"
[[ $out == *"clicked Design review"* ]] || fail "dayview --self-test did not click its appointment"

if [[ -n $ical_deb ]]; then
    step "examples/dayviewer against the unpacked packages"
    dpkg-deb --extract "$ical_deb" "$root"
    cmake -S "$examples/dayviewer" -B "$work/viewer" -G Ninja \
        -DCMAKE_PREFIX_PATH="$root/usr" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    cmake --build "$work/viewer"
    ldd "$work/viewer/dayviewer" | grep -F libZentravICalendar | grep -qF "$root$libdir/" ||
        fail "the day viewer does not load the reader from the packages"
    QT_QPA_PLATFORM=offscreen "$work/viewer/dayviewer" --help | grep -qF -- "--date" ||
        fail "dayviewer --help did not say its options"
fi

step "packages checked: $(cd "$packages" && echo *.deb)"
