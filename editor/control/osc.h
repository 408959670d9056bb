// liblo, the OSC library that a session manager is spoken to through, loaded when one is named
// (NSM_URL): a start without a session manager neither loads nor relocates it.
#pragma once

#include <lo/lo.h>

// The calls the session makes, with liblo's own types.
struct OscCalls {
    decltype(&lo_address_new_from_url) address_new_from_url;
    decltype(&lo_address_free) address_free;
    decltype(&lo_address_get_hostname) address_get_hostname;
    decltype(&lo_address_get_port) address_get_port;
    decltype(&lo_address_get_protocol) address_get_protocol;
    decltype(&lo_server_new_with_proto) server_new_with_proto;
    decltype(&lo_server_add_method) server_add_method;
    decltype(&lo_server_recv_noblock) server_recv_noblock;
    decltype(&lo_message_get_source) message_get_source;
    decltype(&lo_message_new) message_new;
    decltype(&lo_message_free) message_free;
    decltype(&lo_message_add_string) message_add_string;
    decltype(&lo_message_add_int32) message_add_int32;
    decltype(&lo_send_message_from) send_message_from;
};
extern OscCalls osc;

// Loads the library once; 0 when every call is there, else -1 with the loader's reason on standard error.
int loadOsc();
