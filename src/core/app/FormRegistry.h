// Every area registers the windows of its navigation numbers from its own folder, in a file of
// its own, with one static object:
//     static const AreaWindows fenster([] {
//         TMainForm::RegisterForm(3, [](QWidget* owner) -> QWidget* { return new TSegDatDlg(owner); });
//     });
// TMainForm::RegisterZeltoForms runs every area's registration (once at start; again is harmless).
// The library of the areas is linked whole, so an area's file needs no reference from elsewhere.
#pragma once

struct AreaWindows {
    explicit AreaWindows(void (*registriere)());
};
