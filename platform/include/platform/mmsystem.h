// Multimedia: MIDI output and input devices, and the MCI sequencer.
#pragma once

#include "types.h"

typedef UINT MMRESULT;
typedef MidiOutDevice* HMIDIOUT;
typedef MidiInDevice* HMIDIIN;
typedef UINT MCIDEVICEID;
typedef DWORD MCIERROR;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NOTENABLED 3
#define MMSYSERR_ALLOCATED 4
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_BADERRNUM 9
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11
#define MIDIERR_UNPREPARED 64
#define MIDIERR_STILLPLAYING 65
#define MIDIERR_NOTREADY 67
#define MIDIERR_NODEVICE 68  // the port of an open device is gone for now (see MM_MOM_GONE)

#define MAXPNAMELEN 32
#define MIDIMAPPER ((UINT)-1)

// Manufacturer and product identifiers the programs know.
#define MM_MICROSOFT 1
#define MM_CREATIVE 2

struct MIDIOUTCAPS {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    char szPname[MAXPNAMELEN];
    WORD wTechnology;
    WORD wVoices;
    WORD wNotes;
    WORD wChannelMask;
    DWORD dwSupport;
};
struct MIDIINCAPS {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    char szPname[MAXPNAMELEN];
};
typedef MIDIOUTCAPS* LPMIDIOUTCAPS;
typedef MIDIINCAPS* LPMIDIINCAPS;

#define MHDR_DONE 0x00000001
#define MHDR_PREPARED 0x00000002
#define MHDR_INQUEUE 0x00000004
// The layer's own: set with MHDR_DONE when the device failed to carry the message (a write error on
// the port or the capture); the rest of it was not sent.
#define MHDR_FAILED 0x00000100
struct MIDIHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD dwUser;
    DWORD dwFlags;  // MHDR_DONE is set by the layer's transmitting thread
    MIDIHDR* lpNext;
    DWORD reserved;
};
typedef MIDIHDR* LPMIDIHDR;

#define CALLBACK_NULL 0x00000000L
#define CALLBACK_WINDOW 0x00010000L
#define CALLBACK_FUNCTION 0x00030000L

// Notifications posted to a callback window: wParam the device handle, lParam the data.
#define MM_MIM_OPEN 0x3C1
#define MM_MIM_CLOSE 0x3C2
#define MM_MIM_DATA 0x3C3
#define MM_MIM_LONGDATA 0x3C4
#define MM_MIM_ERROR 0x3C5
#define MM_MOM_OPEN 0x3C7
#define MM_MOM_CLOSE 0x3C8
#define MM_MOM_DONE 0x3C9
#define MM_MCINOTIFY 0x3B9
// The layer's own: the port of an open device went away (a USB device unplugged, a JACK client gone),
// or came back and was opened again under the same handle. While it is gone nothing is sent or received:
// short messages answer MIDIERR_NODEVICE, long messages are refused with it, and what was queued is given
// back done (not failed).
#define MM_MOM_GONE 0x3E0
#define MM_MOM_BACK 0x3E1
#define MM_MIM_GONE 0x3E2
#define MM_MIM_BACK 0x3E3

UINT midiOutGetNumDevs();
MMRESULT midiOutGetDevCaps(UINT deviceId, LPMIDIOUTCAPS caps, UINT size);
MMRESULT midiOutOpen(HMIDIOUT* handle, UINT deviceId, uintptr_t callback, DWORD instance,
                     DWORD flags);
MMRESULT midiOutClose(HMIDIOUT handle);
MMRESULT midiOutReset(HMIDIOUT handle);
MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message);
MMRESULT midiOutPrepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size);
MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size);  // MIDIERR_STILLPLAYING while busy
MMRESULT midiOutLongMsg(HMIDIOUT handle, LPMIDIHDR header, UINT size);
// Blocks until the layer is done with a header given to midiOutLongMsg (at once when it holds none),
// or the time has passed: MIDIERR_STILLPLAYING then. Wakes as the done flag is set, without polling.
MMRESULT midiOutWaitHeader(HMIDIOUT handle, LPMIDIHDR header, DWORD milliseconds);

UINT midiInGetNumDevs();
MMRESULT midiInGetDevCaps(UINT deviceId, LPMIDIINCAPS caps, UINT size);
MMRESULT midiInOpen(HMIDIIN* handle, UINT deviceId, uintptr_t callback, DWORD instance,
                    DWORD flags);
MMRESULT midiInClose(HMIDIIN handle);
MMRESULT midiInStart(HMIDIIN handle);
MMRESULT midiInStop(HMIDIIN handle);
MMRESULT midiInReset(HMIDIIN handle);

// MCI sequencer.
#define MCI_OPEN 0x0803
#define MCI_CLOSE 0x0804
#define MCI_PLAY 0x0806
#define MCI_STOP 0x0808
#define MCI_STATUS 0x0814
#define MCI_ALL_DEVICE_ID ((MCIDEVICEID)-1)
#define MCI_NOTIFY 0x00000001L
#define MCI_WAIT 0x00000002L
#define MCI_FROM 0x00000004L
#define MCI_TO 0x00000008L
#define MCI_OPEN_TYPE 0x00002000L
#define MCI_OPEN_ELEMENT 0x00000200L
#define MCI_NOTIFY_SUCCESSFUL 0x0001
#define MCI_NOTIFY_SUPERSEDED 0x0002
#define MCI_NOTIFY_ABORTED 0x0004
#define MCI_NOTIFY_FAILURE 0x0008
#define MCIERR_BASE 256
#define MCIERR_INVALID_DEVICE_ID (MCIERR_BASE + 1)
#define MCIERR_UNRECOGNIZED_COMMAND (MCIERR_BASE + 5)
#define MCIERR_HARDWARE (MCIERR_BASE + 6)
#define MCIERR_INVALID_DEVICE_NAME (MCIERR_BASE + 7)
#define MCIERR_MISSING_PARAMETER (MCIERR_BASE + 17)
#define MCIERR_UNSUPPORTED_FUNCTION (MCIERR_BASE + 18)
#define MCIERR_INVALID_FILE (MCIERR_BASE + 40)
#define MCIERR_FILE_NOT_FOUND (MCIERR_BASE + 19)
#define MCIERR_SEQ_PORT_INUSE (MCIERR_BASE + 80)
#define MCIERR_SEQ_NOMIDIPRESENT (MCIERR_BASE + 87)

struct MCI_OPEN_PARMS {
    uintptr_t dwCallback;  // callback window for MCI_NOTIFY
    MCIDEVICEID wDeviceID;                      // set by MCI_OPEN
    LPCSTR lpstrDeviceType;
    LPCSTR lpstrElementName;
    LPCSTR lpstrAlias;
};
struct MCI_PLAY_PARMS {
    uintptr_t dwCallback;
    DWORD dwFrom;
    DWORD dwTo;
};
struct MCI_GENERIC_PARMS {
    uintptr_t dwCallback;
};
// MM_MCINOTIFY: wParam the MCI_NOTIFY_* code, lParam the device identifier.
MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD flags, uintptr_t parameters);
