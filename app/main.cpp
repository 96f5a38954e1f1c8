// The program's entry: the process formats before anything else, the application object that
// hands escaping errors to the global handler, then the start-up in its order.

#include "KyAppInit.h"
#include "KyApplication.h"
#include "KySysUtils.h"
#include "Principal.h"
#include "ServicosPrograma.h"
#include "uPrograma.h"

int main(int argc, char** argv)
{
    KyAppInit();
    KyApplication app(argc, argv);
    ApplyIEProxy();
    RegistrarServicosPrograma();
    RegistrarJanelaPrincipal([]() -> QWidget* { return TFPrincipal::Criar(); });
    return ExecutarPrograma();
}
