// SPDX-License-Identifier: Apache-2.0

#pragma once

class QWidget;

// Moves a top-level window to the middle of the screen it is on.
void CenterOnScreen(QWidget* window);
