// SPDX-License-Identifier: Apache-2.0

#pragma once

// The name of the menu entry (its .desktop file) and its icon.
inline constexpr char kDesktopFileName[] = "it.qvimpkardelo.QVImpKardelo";

// Gives the application the menu entry's name, its icon and the program's
// version, so that the taskbar and the window list show the window as the
// menu shows its entry. Needs the GUI application object.
void IdentifyWindowApplication();
