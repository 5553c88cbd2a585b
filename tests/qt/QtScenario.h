#pragma once

// Window tests that look behind the layer at Qt's own widgets.

#include "scenario/Scenario.h"

#include "vcl/qt/QtPeers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

inline QString qs(const char8_t* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

template <typename Widget = QWidget>
Widget* qt(const TControl& control)
{
    return qobject_cast<Widget*>(vcl::qt::WidgetOf(control));
}
