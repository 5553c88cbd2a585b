// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit_talvex.h"

// Sets up the application, creates the form and returns Run's result.
int main()
{
    Application->Initialize();
    Application->SetTitle(u8"Тальвекс");
    Application->CreateForm(Form_talvex);
    return Application->Run();
}
