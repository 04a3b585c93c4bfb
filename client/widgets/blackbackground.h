#pragma once

class QWidget;

// Fills the widget's background with the picture "black", or with the colour
// black while the picture is missing.
void setBlackBackground(QWidget* widget);
