#pragma once

class QPixmap;

// The Options page's decoration: two eyeballs above a chequered floor, 153 × 105 pixels.
QPixmap optionsPicture();
