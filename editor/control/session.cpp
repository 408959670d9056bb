// A session manager of the NSM protocol holds Korvan through OSC messages (liblo): announce, open, save,
// show and hide, dirty and clean. Only messages from the manager's own address are acted on: anyone on the
// network could otherwise make the editor write its bank or hide itself. liblo is loaded only when a
// manager is named (control/osc.h).
#include <netdb.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bank/bank.h"
#include "control/control.h"
#include "control/osc.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/editmenu.h"
#include "shell/monitordlg.h"
#include "shell/settings.h"
#include "shell/state.h"

#define NSM_API_MAJOR 1
#define NSM_API_MINOR 2
#define NSM_ERROR_GENERAL -1
#define NSM_ERROR_NOT_NOW -8
#define NSM_ERROR_CREATE_FAILED -10
// How long start-up waits for the manager to answer the announce and open the session.
#define OPEN_WAIT_MS 10000
#define SESSION_POLL_MS 20
#define MANAGER_HOSTS 8
#define HOST_SIZE 64

static lo_server oscServer;
static lo_address managerAddress;
// The manager's numeric addresses (its URL's host resolved) and port, against which senders are checked.
static char managerHosts[MANAGER_HOSTS][HOST_SIZE];
static int managerHostCount;
static char managerPort[16];

static int announced;      // the manager answered the announce
static int sessionFailed;  // the manager refused the announce
static int sessionOpen;
static char sessionFolder[PATH_SIZE];
static int reportedDirty = -1;  // what the manager was last told: 1 dirty, 0 clean, -1 nothing yet
static int handling;            // a message is being acted on (its message boxes keep the loop going)

// One message to the manager from the editor's server, at once: its arguments are strings ('s') and
// 32-bit integers ('i'), as types lists them.
static void sendToManager(const char* path, const char* types, ...) {
    lo_message message = osc.message_new();
    if (!message) return;
    va_list arguments;
    va_start(arguments, types);
    for (const char* type = types; *type; ++type) {
        if (*type == 's')
            osc.message_add_string(message, va_arg(arguments, const char*));
        else
            osc.message_add_int32(message, va_arg(arguments, int));
    }
    va_end(arguments);
    osc.send_message_from(managerAddress, oscServer, path, message);
    osc.message_free(message);
}

static void reply(const char* request, const char* message) { sendToManager("/reply", "ss", request, message); }

static void replyError(const char* request, int code, const char* message) {
    sendToManager("/error", "sis", request, code, message);
}

// An IPv4 address seen through an IPv6 socket reads "::ffff:127.0.0.1".
static const char* withoutMappedPrefix(const char* host) {
    return strncmp(host, "::ffff:", 7) == 0 ? host + 7 : host;
}

static void resolveManager() {
    managerHostCount = 0;
    snprintf(managerPort, sizeof managerPort, "%s", osc.address_get_port(managerAddress));
    struct addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_socktype = SOCK_DGRAM;
    struct addrinfo* found = NULL;
    if (getaddrinfo(osc.address_get_hostname(managerAddress), NULL, &hints, &found) != 0) return;
    for (struct addrinfo* a = found; a && managerHostCount < MANAGER_HOSTS; a = a->ai_next) {
        char host[HOST_SIZE];
        if (getnameinfo(a->ai_addr, a->ai_addrlen, host, sizeof host, NULL, 0, NI_NUMERICHOST) != 0) continue;
        snprintf(managerHosts[managerHostCount++], HOST_SIZE, "%s", withoutMappedPrefix(host));
    }
    freeaddrinfo(found);
}

static int fromManager(lo_message message) {
    lo_address source = osc.message_get_source(message);
    if (!source || !osc.address_get_port(source) || strcmp(osc.address_get_port(source), managerPort) != 0) return 0;
    const char* host = osc.address_get_hostname(source);
    if (!host) return 0;
    host = withoutMappedPrefix(host);
    for (int i = 0; i < managerHostCount; ++i)
        if (strcmp(managerHosts[i], host) == 0) return 1;
    return 0;
}

// Makes the folder and those above it that are missing; 0 when it is there.
static int makeFolder(const char* folder) {
    char path[PATH_SIZE];
    lstrcpy(path, folder);
    for (char* slash = strchr(path + 1, '/'); slash; slash = strchr(slash + 1, '/')) {
        *slash = 0;
        if (mkdir(path, 0700) != 0 && errno != EEXIST) return -1;
        *slash = '/';
    }
    if (mkdir(path, 0700) != 0 && errno != EEXIST) return -1;
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode) ? 0 : -1;
}

// The session's folder is made when it is new; its settings file is the editor's from now on.
static void openSession(const char* folder) {
    if (sessionOpen) {
        replyError("/nsm/client/open", NSM_ERROR_NOT_NOW, "Korvan cannot switch sessions while it runs");
        return;
    }
    if (folder[0] != '/' || lstrlen(folder) + lstrlen("/korvan.ini") >= (int)sizeof sessionFolder ||
        makeFolder(folder) != 0) {
        replyError("/nsm/client/open", NSM_ERROR_CREATE_FAILED, "Korvan cannot make the session's folder");
        return;
    }
    lstrcpy(sessionFolder, folder);
    wsprintf(settingsFile, "%s/korvan.ini", sessionFolder);
    sessionOpen = 1;
    reply("/nsm/client/open", "Korvan's session is open");
}

// The working patch into its bank and every setting into the session's file, without asking.
static void saveSession() {
    if (!sessionOpen || !mainWindow) {
        replyError("/nsm/client/save", NSM_ERROR_NOT_NOW, "Korvan has no session open");
        return;
    }
    if (patchIsLoaded() && patchHasChanged()) {
        if (savePatch(mainWindow) != 0) {
            replyError("/nsm/client/save", NSM_ERROR_GENERAL, "Korvan could not save the patch into its bank");
            return;
        }
        endCompareAfterSave();
    }
    short chosenSaving = savesettings;
    savesettings = 1;
    saveSettings(mainWindow);
    savesettings = chosenSaving;
    WritePrivateProfileString("options", "savesettings", chosenSaving ? "1" : "0", SETTINGS_FILE);
    if (patchIsLoaded()) {
        char preset[8];
        wsprintf(preset, "%d", getPresetByte(workingPatch));
        WritePrivateProfileString("controllers", "bank", openBankPath, SETTINGS_FILE);
        WritePrivateProfileString("controllers", "preset", preset, SETTINGS_FILE);
    }
    reply("/nsm/client/save", "Korvan saved its patch and settings");
}

// The main window and the open panels and monitor, as one user interface.
static void showInterface(int show) {
    if (!mainWindow) return;
    int command = show ? SW_SHOW : SW_HIDE;
    ShowWindow(mainWindow, command);
    for (int panel = 0; panel < PANEL_COUNT; ++panel)
        if (panelHandle[panel]) ShowWindow(panelHandle[panel], command);
    if (monitorHandle) ShowWindow(monitorHandle, command);
    sendToManager(show ? "/nsm/client/gui_is_shown" : "/nsm/client/gui_is_hidden", "");
}

// A string argument. liblo's argument union asks for 8-byte alignment that the message's 4-byte aligned
// arguments do not have, so its members are not used: a string argument starts at the argument itself.
static const char* textArgument(lo_arg** argv, int index) { return (const char*)argv[index]; }

static int firstArgumentIs(const char* types, lo_arg** argv, int argc, const char* text) {
    return argc >= 1 && types[0] == 's' && strcmp(textArgument(argv, 0), text) == 0;
}

static int handleMessage(const char* path, const char* types, lo_arg** argv, int argc, lo_message message, void*) {
    if (!fromManager(message)) return 0;
    if (strcmp(path, "/reply") == 0 && firstArgumentIs(types, argv, argc, "/nsm/server/announce")) {
        announced = 1;
    } else if (strcmp(path, "/error") == 0 && firstArgumentIs(types, argv, argc, "/nsm/server/announce")) {
        sessionFailed = 1;
        const char* why = argc >= 3 && types[2] == 's' ? textArgument(argv, 2) : "";
        fprintf(stderr, "korvan: the session manager refused Korvan: %s\n", why);
    } else if (strcmp(path, "/nsm/client/open") == 0 && argc >= 1 && types[0] == 's') {
        openSession(textArgument(argv, 0));
    } else if (strcmp(path, "/nsm/client/save") == 0) {
        saveSession();
    } else if (strcmp(path, "/nsm/client/show_optional_gui") == 0) {
        showInterface(1);
    } else if (strcmp(path, "/nsm/client/hide_optional_gui") == 0) {
        showInterface(0);
    }
    return 0;
}

static void announce() {
    sendToManager("/nsm/server/announce", "sssiii", "Korvan", ":optional-gui:dirty:", "korvan", NSM_API_MAJOR, NSM_API_MINOR,
                  (int)getpid());
}

static void reportOscError(int number, const char* message, const char* where) {
    fprintf(stderr, "korvan: OSC error %d: %s%s%s\n", number, message ? message : "", where ? " " : "",
            where ? where : "");
}

int startSession() {
    const char* url = getenv("NSM_URL");
    if (!url || !*url) return 0;
    if (loadOsc() != 0) {
        fprintf(stderr, "korvan: Korvan goes on without the session manager\n");
        return 0;
    }
    managerAddress = osc.address_new_from_url(url);
    if (!managerAddress) {
        fprintf(stderr, "korvan: NSM_URL is not an OSC address: %s\n", url);
        return 0;
    }
    oscServer = osc.server_new_with_proto(NULL, osc.address_get_protocol(managerAddress), reportOscError);
    if (!oscServer) {
        osc.address_free(managerAddress);
        managerAddress = 0;
        return 0;
    }
    resolveManager();
    osc.server_add_method(oscServer, NULL, NULL, handleMessage, NULL);
    announce();
    for (int waited = 0; !sessionOpen && !sessionFailed && waited < OPEN_WAIT_MS; waited += 50)
        osc.server_recv_noblock(oscServer, 50);
    if (!sessionOpen && !sessionFailed)
        fprintf(stderr, "korvan: the session manager at %s did not open a session; Korvan goes on without it\n", url);
    return sessionOpen;
}

int openSessionBank(HWND hwnd) {
    if (!oscServer) return 0;
    SetTimer(hwnd, SESSION_TIMER, SESSION_POLL_MS, NULL);
    sendToManager("/nsm/client/gui_is_shown", "");
    if (!sessionOpen) return 0;
    char bank[PATH_SIZE];
    int length = GetPrivateProfileString("controllers", "bank", "", bank, sizeof bank, SETTINGS_FILE);
    if (length == 0 || length >= PATH_SIZE - 1) return 0;
    lstrcpy(selectedCbkPath, bank);
    lstrcpy(openBankPath, bank);
    directoryOf(bank, bankDirectory);
    presetChosenBefore = (short)GetPrivateProfileInt("controllers", "preset", -1, SETTINGS_FILE);
    SendMessage(hwnd, WM_COMMAND, CMD_LOAD_PATCH, 0);
    return 1;
}

void pollSession() {
    if (!oscServer || handling) return;
    handling = 1;
    while (osc.server_recv_noblock(oscServer, 0) > 0) {
    }
    handling = 0;
    if (!sessionOpen) return;
    int dirty = patchIsLoaded() && patchHasChanged();
    if (dirty == reportedDirty) return;
    reportedDirty = dirty;
    sendToManager(dirty ? "/nsm/client/is_dirty" : "/nsm/client/is_clean", "");
}
