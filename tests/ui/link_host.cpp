/*
 * Routes the link's click message to a handler that stores both parameters and returns zero.
 */
#include "link_host.h"

BEGIN_MESSAGE_MAP(LinkHost, CDialog)
ON_MESSAGE(UM_SKIN_HYPERLINK_CLICKED, &LinkHost::OnLink)
END_MESSAGE_MAP()

plat::LRESULT LinkHost::OnLink(plat::WPARAM id, plat::LPARAM lParam) {
  clicks.push_back(static_cast<int>(id));
  clickParams.push_back(lParam);
  return 0;
}
