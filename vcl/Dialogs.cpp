#include "vcl/Dialogs.h"

#include "vcl/Forms.h"
#include "vcl/QtText.h"

#include <QMessageBox>

void ShowMessage(const AnsiString& text)
{
    QMessageBox box(QMessageBox::NoIcon, ToQString(Application->Title()), ToQString(text), QMessageBox::Ok);
    box.exec();
}
