#pragma once

class QPixmap;

namespace quelm::panel {

// The Options page's decoration: two eyeballs above a chequered floor, 153 × 105 pixels.
QPixmap optionsPicture();

} // namespace quelm::panel
