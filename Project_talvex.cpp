// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit_talvex.h"

int main()
{
    Application->Initialize();
    Application->SetTitle(TALVEX_TITLE);
    Application->CreateForm(Form_talvex);
    return Application->Run();
}
