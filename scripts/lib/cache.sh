# The project's cache on this machine: everything setup keeps between runs (TinyXML's source for
# the Windows builds, the 32-bit Wine), under one root folder, KF_CACHE, /var/cache/keyforge
# unless the environment sets it. Sourced.
export KF_CACHE=${KF_CACHE:-/var/cache/keyforge}

# kf_cache_folder NAME: makes $KF_CACHE/NAME, owned by whoever runs setup and writable by nobody
# else (the Windows builds compile what is in it into the shipped DLLs, and the tests run the
# programs in it), and prints its path. A folder or file in it that others may write was open to
# anyone's changes: the folder is removed, so that its step makes it again.
kf_cache_folder() {
  local dir=$KF_CACHE/$1 sudo_cmd=()
  if [[ ! -d $KF_CACHE ]]; then
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" mkdir -p "$KF_CACHE"
    "${sudo_cmd[@]}" chown "$(id -u):$(id -g)" "$KF_CACHE"
  fi
  chmod 755 "$KF_CACHE" || return 1
  if [[ -d $dir && -n $(find "$dir" ! -type l -perm -o=w -print -quit) ]]; then
    echo "setup: $dir was writable by other users: made again" >&2
    rm -rf "$dir"
  fi
  mkdir -p "$dir"
  chmod 755 "$dir"
  echo "$dir"
}

# kf_cache_ready DIR STAMP: is the step's folder DIR complete (its last act wrote STAMP into
# DIR/ready)?
kf_cache_ready() {
  [[ -f $1/ready && $(cat "$1/ready") == "$2" ]]
}
