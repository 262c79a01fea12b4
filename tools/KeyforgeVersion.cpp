/*
 * Joins the version text from string literals and adds the commit only when KF_COMMIT is not
 * empty.
 */
#include "KeyforgeVersion.h"

#include "ProjectCommit.h"
#include "ProjectVersion.h"

std::string VersionText() {
  std::string text = "keyforge " KF_VERSION;
  if (*KF_COMMIT) text += " (commit " KF_COMMIT ")";
  return text;
}
