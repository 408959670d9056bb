// Dialog 20, "Mutation Degree": the chance and the spread of a mutation's changes, in percent.
#include "resources/resources.h"

static const DialogItemDef mutationDegreeItems[] = {
    {"STATIC", "Degree of a mutation (1 to 100 %):", -1, 10, 12, 120, 8, SS_LEFT},
    {"EDIT", "", IDC_DEGREE, 134, 10, 30, 12, ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "&OK", IDOK, 32, 34, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Cancel", IDCANCEL, 92, 34, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

const DialogResource mutationDegreeDialog = {
    MAKEINTRESOURCE(IDD_MUTATION_DEGREE), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    50, 40, 174, 58, "Mutation Degree", "Arial", 8,
    mutationDegreeItems, (int)(sizeof mutationDegreeItems / sizeof mutationDegreeItems[0])};
