// An X server asked to accept a connection by hand, for a local display, without libxcb.
#pragma once

namespace start {

// True when display is local (":N" or ":N.S"), its server listens on the socket xcb would use and
// accepts the connection's setup with the authority xcb would send (the MIT cookie that the
// authority file holds for this host and display, or none). False in every other case, which is
// xcb's to decide: another kind of display or of authority, no socket, a refusal.
bool localXSetupAccepted(const char* display);

}  // namespace start
