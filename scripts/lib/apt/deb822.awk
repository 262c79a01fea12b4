# The binary (deb) stanzas of a deb822 .sources file as stanzas of Types `type`, every other
# field kept as it stands (Signed-By above all). With `suffix`, a stanza keeps only the suite
# `release`, with the suffix added, and is left out without it. Comments are dropped.
BEGIN { RS = ""; FS = "\n" }  # paragraph mode: one stanza a record

{
  out = ""
  binary = 0
  suites = 1
  for (i = 1; i <= NF; i++) {
    line = $i
    if (line ~ /^#/) continue
    if (line !~ /^[ \t]/) {
      name = tolower(substr(line, 1, index(line, ":") - 1))
      value = substr(line, index(line, ":") + 1)
      if (name == "types") {
        binary = (" " value " ") ~ /[ \t]deb[ \t]/
        line = "Types: " type
      } else if (name == "suites" && suffix != "") {
        suites = 0
        n = split(value, names, /[ \t]+/)
        for (j = 1; j <= n; j++) if (names[j] == release) suites = 1
        line = "Suites: " release suffix
      }
    }
    out = out line "\n"
  }
  if (binary && suites) print out
}
