#pragma once

// The statements that value tickets again through the fare and discount engines (gratuities, pass
// trips, open-date sales, courtesy trips): their openers registered for the menu's items.
void RegistrarDemonstrativosRecalculo();
