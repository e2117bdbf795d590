#pragma once

#include "chain/control_store.h"

#include <QString>

// A control's text in the store (UTF-8) as Qt's, for the tests' comparisons and messages.
inline QString qText(const quelm::chain::ControlStore &c, quelm::chain::Ctl control)
{
    return QString::fromStdString(c.text(control));
}
