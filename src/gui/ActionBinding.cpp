// SPDX-License-Identifier: Apache-2.0

#include "gui/ActionBinding.h"

#include <QAbstractButton>
#include <QAction>

// A null caption, the default, follows the action's text. An empty but non-null caption is set
// once and kept.
void BindButtonToAction(QAbstractButton* button, QAction* action, const QString& ownCaption) {
    const bool followCaption = ownCaption.isNull();
    auto follow = [button, action, followCaption] {
        button->setEnabled(action->isEnabled());
        button->setToolTip(action->toolTip());
        if (followCaption)
            button->setText(action->text());
    };
    if (!followCaption)
        button->setText(ownCaption);
    follow();
    // With the button as context, the link ends when the button is destroyed.
    QObject::connect(action, &QAction::changed, button, follow);
    QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
}
