#!/usr/bin/env bash
# Setup as a fresh machine runs it: every step of scripts/setup.d from an empty cache root in a
# temporary folder (the machine's own cache is full, so its steps return at once and would hide
# a broken first run). Afterwards the system's apt still works, nothing under /etc/apt changed,
# every step left its cache complete, and nothing in the cache is writable by other users.
set -euo pipefail
source "$(dirname "$0")/../lib/build.sh"

# apt_snapshot: every file and link under /etc/apt with its mode and contents.
apt_snapshot() {
  find /etc/apt \( -type f -o -type l \) -printf '%p %m %l\n' | sort
  find /etc/apt -type f -print0 | sort -z | xargs -0 sha256sum
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"  # as /var/cache: apt's download user may pass through
before=$(apt_snapshot)
export KF_CACHE=$work/cache
status=0
for step in "$KF_ROOT"/scripts/setup.d/*.sh; do
  start=$SECONDS
  if bash "$step"; then
    echo "fresh setup: $(basename "$step") ($((SECONDS - start)) s)"
  else
    echo "fresh setup: $(basename "$step") FAILED"
    status=1
  fi
done

if apt-get update -qq >"$work/apt-update.log" 2>&1; then
  echo "fresh setup: apt-get update works"
else
  cat "$work/apt-update.log"
  echo "fresh setup: apt-get update fails after setup"
  status=1
fi
if ! diff <(echo "$before") <(apt_snapshot); then
  echo "fresh setup: files under /etc/apt changed (above)"
  status=1
fi
for made in tinyxml/source/tinyxml.cpp tinyxml/ready i686-wine/ready i686-wine/qemu/usr/bin/qemu-i386; do
  [[ -e $KF_CACHE/$made ]] || { echo "fresh setup: $KF_CACHE/$made was not made"; status=1; }
done
open=
[[ -d $KF_CACHE ]] && open=$(find "$KF_CACHE" ! -type l -perm -o=w | head -n 5)
if [[ -n $open ]]; then
  printf 'fresh setup: writable by other users:\n%s\n' "$open"
  status=1
fi
echo "fresh setup: cache of $(du -sh "$KF_CACHE" | cut -f1) made and removed"
exit "$status"
