#include "app/main_form.h"

#include "render/program_state.h"

void TFormMain::LoadIniFile()
{
    {
        BusyMark lines(state().paintingLines);
        BusyMark eyes(state().paintingEyes);
    }
    FullRefresh();
}

void TFormMain::saveIniFile() {}
