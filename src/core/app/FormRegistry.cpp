/*
 * Collects the areas' registration functions and runs them in order of arrival.
 */
#include "core/app/FormRegistry.h"

#include "core/app/MainForm.h"

#include <vector>

namespace {
std::vector<void (*)()>& bereiche()
{
    // Built on first use, so a static object in another file can register before this file is
    // initialized.
    static std::vector<void (*)()> b;
    return b;
}
}

AreaWindows::AreaWindows(void (*registriere)())
{
    bereiche().push_back(registriere);
}

void TMainForm::RegisterZeltoForms()
{
    for (auto registriere : bereiche()) registriere();
}
