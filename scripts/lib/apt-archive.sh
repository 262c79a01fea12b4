# The package archives this machine's apt is configured with, for setup steps that need their
# own apt state (source packages, backports, another architecture). Nothing here names an
# archive: every address and suite comes from apt's configuration at run time. Sourced.

# kf_apt_entries: one line "URI SUITE COMPONENT" per binary (deb) entry of the system's sources,
# whatever their format (sources.list lines or deb822 .sources files).
kf_apt_entries() {
  apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' \
    | awk '$1 == "deb" && $4 != "" { print $2, $3, $4 }' | sort -u
}

# kf_apt_release: the codename of this Debian release (bookworm, ...).
kf_apt_release() {
  (. /etc/os-release && echo "$VERSION_CODENAME")
}

# kf_apt_lines TYPE [SUITE-SUFFIX]: sources.list lines of TYPE (deb, deb-src) for the system's
# entries. With a suffix (-backports), only for the entries of the release's own suite, with the
# suffix added: the same archive's backports suite.
kf_apt_lines() {
  local type=$1 suffix=${2:-} release
  release=$(kf_apt_release)
  kf_apt_entries | while read -r uri suite component; do
    if [[ -z $suffix ]]; then
      echo "$type $uri $suite $component"
    elif [[ $suite == "$release" ]]; then
      echo "$type $uri $suite$suffix $component"
    fi
  done
}

# kf_apt_private DIR SOURCES-FILE [apt options...]: prints the options of an apt state of its own
# in DIR (lists, caches and an empty package status), reading the given sources file only (or the
# system's sources when it is "-"), so that nothing of the system's apt or dpkg state changes.
kf_apt_private() {
  local dir=$1 sources=$2
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/state"
  touch "$dir/state/status"
  echo "-o Dir::State=$dir/state -o Dir::State::status=$dir/state/status"
  echo "-o Dir::State::Lists=$dir/lists -o Dir::Cache=$dir/cache"
  if [[ $sources != - ]]; then
    echo "-o Dir::Etc::SourceList=$sources -o Dir::Etc::SourceParts=/dev/null"
  fi
}
