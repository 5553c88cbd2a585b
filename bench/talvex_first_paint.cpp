// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up, ended at its first painted frame.

#include "Desktop_talvex.h"
#include "FirstPaint.h"
#include "Unit_talvex.h"
#include "vcl/qt/QtPeers.h"

int main()
{
    DescribeProgram();
    Application->Initialize();
    Application->SetTitle(u8"Тальвекс");
    Application->CreateForm(Form_talvex);
    FirstPaint firstPaint(vcl::qt::WidgetOf(*Form_talvex));
    return Application->Run();
}
