// The program's entry: the process formats before anything else, the application object that
// hands escaping errors to the global handler, then the start-up in its order.

#include "DataModule.h"
#include "KyAppInit.h"
#include "KyApplication.h"
#include "KySysUtils.h"
#include "Principal.h"
#include "uLoginPrincipal.h"
#include "uMenuPrincipal.h"
#include "uMotoresVendaTS.h"
#include "uPrograma.h"

int main(int argc, char** argv)
{
    KyAppInit();
    KyApplication app(argc, argv);
    ApplyIEProxy();
    RegistrarMenuPadrao();
    RegistrarControleUsuarios();
    RegistrarCadastroUsuarioTS([](const QString& Login, const QString& Senha, const QString& Nome) {
        if (DM)
            DM->CadastrarUsuarioTS(Login, Senha, Nome);
    });
    RegistrarMotoresVendaTS();
    RegistrarJanelaPrincipal([]() -> QWidget* { return TFPrincipal::Criar(); });
    return ExecutarPrograma();
}
