// The patch record shared by the three programs.
