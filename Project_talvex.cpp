// SPDX-License-Identifier: GPL-3.0-or-later
#include "Desktop_talvex.h"
#include "Unit_talvex.h"

int main()
{
    DescribeProgram();
    Application->Initialize();
    Application->SetTitle(TALVEX_TITLE);
    Application->CreateForm(Form_talvex);
    return Application->Run();
}
