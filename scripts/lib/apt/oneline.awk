# The binary (deb) lines of a one-line sources.list as lines of `type`: "deb [options] URI SUITE
# COMPONENT..." keeps its options (signed-by=...) and components. With `suffix`, only lines of
# the suite `release` are kept, with the suffix added.
$1 == "deb" {
  i = 2
  options = ""
  if ($2 ~ /^\[/) {
    while (i <= NF) {
      options = options $i " "
      if ($(i++) ~ /\]$/) break
    }
  }
  uri = $i
  suite = $(i + 1)
  if (suffix != "") {
    if (suite != release) next
    suite = suite suffix
  }
  components = ""
  for (j = i + 2; j <= NF && $j !~ /^#/; j++) components = components " " $j
  print type " " options uri " " suite components
}
