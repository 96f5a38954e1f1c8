#pragma once

// Registers the openers of the administration tools under the names the main menu calls: the
// audit browsers and entity descriptions, the system log and the personal-data access-log report,
// the point-of-sale terminals, the systems, modules, versions and release notes, and the e-mail
// composer.
void RegistrarFerramentasAdministracao();
