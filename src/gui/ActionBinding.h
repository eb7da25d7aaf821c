// SPDX-License-Identifier: Apache-2.0

#pragma once

#include <QString>

class QAbstractButton;
class QAction;

// Makes a button trigger an action and follow its enabled state and hint. The
// button shows the action's caption unless it is given a caption of its own.
void BindButtonToAction(QAbstractButton* button, QAction* action,
                        const QString& ownCaption = QString());
