# Apt states of the project's own, for setup steps that need packages the system's apt is not
# set up for (source packages, backports, another architecture). They read their own lists and
# caches inside the project's cache, so nothing of the system's apt or dpkg configuration or state
# changes. Nothing here names an archive: every address, suite and key comes from the system's
# apt configuration at run time. Sourced.

# kf_apt_release: the codename of this Debian release (bookworm, ...).
kf_apt_release() {
  (. /etc/os-release && echo "$VERSION_CODENAME")
}

# kf_apt_system_sources: the system's source files, one path a line (the one-line list and every
# .list and .sources file of its parts folder).
kf_apt_system_sources() {
  local list parts file
  eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"
  [[ -f $list ]] && echo "$list"
  for file in "$parts"*.list "$parts"*.sources; do
    [[ -f $file ]] && echo "$file"
  done
  return 0
}

# kf_apt_write_sources DIR TYPE [SUITE-SUFFIX]: writes DIR/system.list and DIR/system.sources,
# the system's binary (deb) entries made entries of TYPE (deb, deb-src). Every other field is
# kept as the system states it, Signed-By above all, so the private state trusts exactly the keys
# the system's entries trust. With a suffix (-backports), only the entries of the release's own
# suite are kept, with the suffix added: the same archive's backports suite.
kf_apt_write_sources() {
  local dir=$1 type=$2 suffix=${3:-} release file
  release=$(kf_apt_release)
  mkdir -p "$dir"
  : >"$dir/system.list"
  : >"$dir/system.sources"
  while read -r file; do
    case $file in
      *.sources) awk -v type="$type" -v suffix="$suffix" -v release="$release" \
        -f "$KF_APT_AWK/deb822.awk" "$file" >>"$dir/system.sources" ;;
      *) awk -v type="$type" -v suffix="$suffix" -v release="$release" \
        -f "$KF_APT_AWK/oneline.awk" "$file" >>"$dir/system.list" ;;
    esac
  done < <(kf_apt_system_sources)
  if [[ ! -s $dir/system.list && ! -s $dir/system.sources ]]; then
    echo "setup: no deb entry in the system's apt sources for the suites asked (suffix '$suffix')" >&2
    return 1
  fi
}
KF_APT_AWK=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/apt

# kf_apt_private DIR SOURCES: prints the options of an apt state of its own in DIR (lists, caches
# and an empty package status), reading the source files in the folder SOURCES only (written by
# kf_apt_write_sources), or the system's sources when SOURCES is "-".
kf_apt_private() {
  local dir=$1 sources=$2
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/state"
  touch "$dir/state/status"
  echo "-o Dir::State=$dir/state -o Dir::State::status=$dir/state/status"
  echo "-o Dir::State::Lists=$dir/lists -o Dir::Cache=$dir/cache"
  if [[ $sources != - ]]; then
    echo "-o Dir::Etc::SourceList=$sources/none.list -o Dir::Etc::SourceParts=$sources"
  fi
}

# kf_apt_download_folder DIR: makes DIR, where `apt-get download` and `apt-get source` may write.
# Run as root, apt downloads as its own unprivileged user: the folder is given to that user (and
# to nobody else); kf_apt_downloaded DIR gives it and its files back to root afterwards.
kf_apt_download_folder() {
  mkdir -p "$1"
  chmod 755 "$1"
  if [[ $(id -u) -eq 0 ]] && id _apt >/dev/null 2>&1; then
    chown _apt "$1"
  fi
}
kf_apt_downloaded() {
  [[ $(id -u) -eq 0 ]] && chown -R 0:0 "$1"
  return 0
}
