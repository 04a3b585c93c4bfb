#pragma once

class QWidget;

// Fills the widget's background with the skinned picture of the name, tiled.
void setSkinnedBackground(QWidget* widget, const char* name);
