// Korvan's link unit: WinMain and the resources live in the shell and resource folders.
