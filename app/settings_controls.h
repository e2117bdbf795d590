#pragma once

class SettingsDocument;
class TFormMain;

// Every key of the settings file applied to the control window's controls and the placement of
// the windows, in the order of loading, with both busy marks held, and then one full refresh. A
// missing key, or an integer or boolean that does not read as an integer, takes its default. A
// failure is reported once after all keys have been applied and the picture drawn.
void applySettings(const SettingsDocument &document, TFormMain &form);

// The controls and the windows' placement written into the document, key by key in the order of
// the file.
void collectSettings(TFormMain &form, SettingsDocument &document);
