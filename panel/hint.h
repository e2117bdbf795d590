#pragma once

#include <QString>

class QWidget;

namespace quelm::panel {

// The hints of the controls, shown as the toolkit shows tool tips, but wrapped onto further lines
// so that no line of a shown hint is wider than hintWidth pixels. The text itself stays as it is;
// only its presentation wraps. A hint that is not shown stays readable as the widget's tool tip
// and keeps the hint of a parent from showing in its place.
inline constexpr int hintWidth = 400;

enum class HintShown { yes, no };

void setHint(QWidget *widget, const QString &text, HintShown shown = HintShown::yes);

} // namespace quelm::panel
