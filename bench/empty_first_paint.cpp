// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floor: an empty window of the same size.

#include "FirstPaint.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(649, 466);
    FirstPaint firstPaint(&window);
    window.show();
    return app.exec();
}
